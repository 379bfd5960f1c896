#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

namespace {
std::vector<Ref<Selectable>>& Registry() {
    static std::vector<Ref<Selectable>> registry;
    return registry;
}
}  // namespace

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable) {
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

void Selectable::OnPointerDrag(glm::vec2, bool inside) { _pointerInside = inside; }

void Selectable::OnPointerUp(glm::vec2, bool) {
    _pressed = false;
    _pointerInside = false;
}

void Selectable::RefreshLook() {
    Graphic* g = TargetGraphic();
    if (!g) {
        return;
    }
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
    _pressed = false;
    _pointerInside = false;
    auto& registry = Registry();
    std::erase_if(registry, [this](const Ref<Selectable>& r) { return !r || r.Get() == this; });
    RefreshLook();
}

void ButtonClickedEvent::Invoke(const std::string& controlName) const {
    // Copies: a call may change the event (the tutorial adds a listener from inside a click).
    const std::vector<UICall> calls = persistentCalls;
    const std::vector<std::function<void()>> listeners = _listeners;
    for (const UICall& call : calls) {
        UIActions::Default().Run(call, controlName);
    }
    for (const auto& listener : listeners) {
        if (listener) {
            listener();
        }
    }
}

void Button::OnCreate() {
    for (UICall& call : onClick->persistentCalls) {
        if (!call.origin) {
            call.origin = gameObject();
        }
    }
}

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    onClick->Invoke(gameObject()->name);
    return true;
}

void Button::OnPointerUp(glm::vec2 canvasPoint, bool inside) {
    const bool wasPressed = _pressed;
    Selectable::OnPointerUp(canvasPoint, inside);
    if (wasPressed && inside) {
        Press();
    }
}

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float clamped = Clamp(v);
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    UpdateVisuals();
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) {
    _value = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    return std::abs(span) < 1e-12f ? 0.0f : (_value - minValue) / span;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction == Direction::TopToBottom || direction == Direction::BottomToTop;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        // The fill spans from the start edge to the value along the axis.
        fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - n : n;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::SetFromPointer(glm::vec2 canvasPoint) {
    const auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const UIRect r = rect->WorldRect();
    const bool vertical = direction == Direction::TopToBottom || direction == Direction::BottomToTop;
    const int axis = vertical ? 1 : 0;
    const float length = r.size()[axis];
    if (length <= 0.0f) {
        return;
    }
    float t = std::clamp((canvasPoint[axis] - r.min[axis]) / length, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::BottomToTop) {
        t = 1.0f - t;
    }
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(glm::vec2 canvasPoint) {
    Selectable::OnPointerDown(canvasPoint);
    SetFromPointer(canvasPoint);
}

void Slider::OnPointerDrag(glm::vec2 canvasPoint, bool inside) {
    Selectable::OnPointerDrag(canvasPoint, inside);
    _pointerInside = true;  // a slider stays held while the finger slides off it
    SetFromPointer(canvasPoint);
}

}  // namespace eng
