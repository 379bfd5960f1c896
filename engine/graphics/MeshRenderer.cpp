#include "engine/graphics/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void MeshRenderer::OnEnabledStateChanged(bool enabled) {
    if (enabled) {
        Enabled().Add(*this);
    } else {
        Enabled().Remove(*this);
    }
}

void MeshRenderer::Refresh() const {
    const uint64_t version = gameObject()->componentsVersion();
    if (version == _lookedUpAt) {
        return;
    }
    _body = gameObject()->GetComponentInParent<Rigidbody>();
    _filter = MeshFilter::LiveCount() > 0 ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    _lookedUpAt = version;
}

Rigidbody* MeshRenderer::Body() const {
    Refresh();
    return _body;
}

MeshFilter* MeshRenderer::Filter() const {
    Refresh();
    return _filter;
}

} // namespace eng
