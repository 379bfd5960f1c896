#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIActions.h"

namespace eng {

// Base of the controls a touch can press (buttons, sliders). It tints its target graphic with
// the look of its state: normal, pressed (while a touch that went down on it is still over
// it), disabled (not interactable, or below a group that is not).
class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // unset: the graphic on the control's own object
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled, active, and no CanvasGroup above it says otherwise.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool IsPressed() const { return _pressed && _pointerInside; }
    [[nodiscard]] Graphic* TargetGraphic() const;

    // Touch handling, called by the UI system for the touch that went down on this control.
    virtual void OnPointerDown(glm::vec2 canvasPoint);
    virtual void OnPointerDrag(glm::vec2 canvasPoint, bool inside);
    virtual void OnPointerUp(glm::vec2 canvasPoint, bool inside);

    // Writes the state's tint into the target graphic (the UI system does so before drawing).
    void RefreshLook();
    // Every enabled selectable of the run, in the order they were enabled.
    [[nodiscard]] static std::vector<Selectable*> All();

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool _pressed = false;
    bool _pointerInside = false;
};

// The click event of a button: the calls written in content first, then the listeners added
// in code, each in the order it was added. It is an object of its own, so two buttons can share
// one event (the tutorial's highlight presses the highlighted button's event).
class ButtonClickedEvent {
public:
    std::vector<UICall> persistentCalls;

    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    // Removes the listeners added in code; the calls from content stay.
    void RemoveAllListeners() { _listeners.clear(); }
    [[nodiscard]] std::size_t listenerCount() const { return _listeners.size(); }
    // Runs every call and listener; a listener added meanwhile runs from the next click on.
    void Invoke(const std::string& controlName) const;

private:
    std::vector<std::function<void()>> _listeners;
};

class Button : public Selectable {
public:
    [[nodiscard]] const char* TypeName() const override { return "Button"; }

    std::shared_ptr<ButtonClickedEvent> onClick = std::make_shared<ButtonClickedEvent>();

    // A click as the player makes it: nothing happens unless the button is interactable.
    // Returns whether the click ran.
    bool Press();

    void OnCreate() override;
    void OnPointerUp(glm::vec2 canvasPoint, bool inside) override;
};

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

}  // namespace eng
