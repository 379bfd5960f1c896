/*
 * Tracks whether a touch holds a control and turns that into a tint on its graphic. The pointer
 * calls set the two press flags, and RefreshLook picks the tint from them and from IsInteractable.
 * Enabling and disabling add the control to and remove it from the shared registry that All reads.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
std::vector<Ref<Selectable>>& Registry() {
    static std::vector<Ref<Selectable>> registry;
    return registry;
}
} // namespace

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    // The walk starts at the control's own object, so a group there counts too. One enabled,
    // non-interactable group at any height blocks the control; a disabled group is ignored.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>();
            group && group->enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) {
        return g;
    }
    return gameObject()->GetComponent<Graphic>();
}

void Selectable::OnPointerDown(glm::vec2) {
    _pressed = true;
    _pointerInside = true;
}

void Selectable::OnPointerDrag(glm::vec2, bool inside) {
    _pointerInside = inside;
}

void Selectable::OnPointerUp(glm::vec2, bool) {
    _pressed = false;
    _pointerInside = false;
}

void Selectable::RefreshLook() {
    Graphic* g = TargetGraphic();
    if (!g) {
        return;
    }
    // Tested before the press, so a control that is blocked while held shows the disabled tint.
    if (!IsInteractable()) {
        g->stateTint = disabledColor;
    } else if (IsPressed()) {
        g->stateTint = pressedColor;
    } else {
        g->stateTint = normalColor;
    }
}

std::vector<Selectable*> Selectable::All() {
    auto& registry = Registry();
    // Dead references are dropped before copying, so the returned list holds no null pointers.
    std::erase_if(registry, [](const Ref<Selectable>& r) { return !r; });
    std::vector<Selectable*> out;
    out.reserve(registry.size());
    for (const auto& r : registry) {
        out.push_back(r.Get());
    }
    return out;
}

void Selectable::OnEnable() {
    Registry().emplace_back(this);
    RefreshLook();
}

void Selectable::OnDisable() {
    // Clears the press so that a control disabled while held does not look pressed when it is
    // enabled again.
    _pressed = false;
    _pointerInside = false;
    auto& registry = Registry();
    std::erase_if(registry, [this](const Ref<Selectable>& r) { return !r || r.Get() == this; });
    RefreshLook();
}

} // namespace eng
