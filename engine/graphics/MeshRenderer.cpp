/*
 * Answers what a renderer draws and which body moves it, and keeps the set of enabled renderers up
 * to date. Body, Filter and LocalBounds all go through Refresh, which caches its lookups against
 * the object's components version.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Bounds PrimitiveMeshBounds(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule:
        return {glm::vec3(0.0f), glm::vec3(0.5f, 1.0f, 0.5f)};
    case PrimitiveMesh::Plane:
    case PrimitiveMesh::Disc:
        return {glm::vec3(0.0f), glm::vec3(0.5f, 0.0f, 0.5f)};
    case PrimitiveMesh::Box:
    case PrimitiveMesh::Cone:
    case PrimitiveMesh::Sphere:
        break;
    }
    return {glm::vec3(0.0f), glm::vec3(0.5f)};
}

Bounds MeshRenderer::LocalBounds() const {
    // These are the mesh's stored bounds, so whoever edits its vertices must call
    // RecalculateBounds for this box to follow.
    if (const MeshFilter* filter = Filter(); filter && filter->mesh) {
        return filter->mesh->bounds();
    }
    return PrimitiveMeshBounds(mesh);
}

void MeshRenderer::OnEnabledStateChanged(bool enabled) {
    if (enabled) {
        Enabled().Add(*this);
    } else {
        Enabled().Remove(*this);
    }
}

void MeshRenderer::Refresh() const {
    const uint64_t version = gameObject()->componentsVersion();
    // _lookedUpAt starts at UINT64_MAX, so the first call does the lookup.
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
