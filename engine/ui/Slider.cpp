/*
 * Keeps a number within a range, draws it by moving the anchors of a fill and a handle, and turns
 * pointer positions back into numbers. A press or drag goes through SetFromPointer to SetValue,
 * which clamps, stores, redraws and then notifies. SetValueWithoutNotify takes the same path
 * without the event. Drawing works from normalizedValue, so a range or direction changed directly
 * shows up at the next UpdateVisuals.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::Clamp(float v) const {
    // The bounds may be given in either order; std::clamp is undefined when its low bound exceeds
    // the high one, so they are sorted first.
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
    // Stored before the event runs, so a listener that calls value() reads the new number.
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
    // A range of zero width would divide by zero, so it counts as 0. An inverted range works: from
    // 10 to 0, the value 4 gives (4 - 10) / -10 = 0.6.
    return std::abs(span) < 1e-12f ? 0.0f : (_value - minValue) / span;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction == Direction::TopToBottom || direction == Direction::BottomToTop;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    const int axis = vertical ? 1 : 0;
    // Just the anchors along the slider's axis change. For RightToLeft at n = 0.25 the fill runs
    // from 0.75 to 1 and the handle sits at 0.75.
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
    // Points beyond the ends count as the ends. For BottomToTop, a point 50 down a rectangle 200
    // high gives 0.25, flipped to 0.75; with a range of 0 to 10 that sets 7.5.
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
    _pointerInside = true; // a slider stays held while the finger slides off it
    SetFromPointer(canvasPoint);
}

} // namespace eng
