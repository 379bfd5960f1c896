#pragma once

#include "engine/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

// A value between minValue and maxValue shown by a fill rectangle (stretched from the start
// edge to the value) and a handle (placed at the value). Dragging along it sets the value when
// it is interactable.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

    [[nodiscard]] const char* TypeName() const override { return "Slider"; }

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    [[nodiscard]] float value() const { return _value; }
    // Clamped (and rounded for whole numbers); onValueChanged runs when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    [[nodiscard]] float normalizedValue() const;
    void UpdateVisuals();

    void OnEnable() override;
    void OnPointerDown(glm::vec2 canvasPoint) override;
    void OnPointerDrag(glm::vec2 canvasPoint, bool inside) override;

private:
    [[nodiscard]] float Clamp(float v) const;
    void SetFromPointer(glm::vec2 canvasPoint);
    float _value = 0.0f;
};

} // namespace eng
