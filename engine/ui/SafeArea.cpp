/*
 * Switches a flag on the RectTransform of the same object; the placing happens in
 * RectTransform::LayoutIn. The element's own anchors are not overwritten, so they apply again
 * after disabling.
 */
#include "engine/ui/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void SafeArea::OnEnable() {
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) {
        rect->SetFollowsSafeArea(true);
    } else {
        Log::Error("SafeArea on '" + gameObject()->name + "': the object has no RectTransform to place");
    }
}

void SafeArea::OnDisable() {
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) {
        rect->SetFollowsSafeArea(false);
    }
}

} // namespace eng
