#pragma once

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

// Base of the controls a touch can press (buttons, sliders). It tints its target graphic with
// the look of its state: normal, pressed (while a touch that went down on it is still over
// it), disabled (not interactable, or below a group that is not).
class Selectable : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    bool interactable = true;
    Ref<Graphic> targetGraphic; // unset: the graphic on the control's own object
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

} // namespace eng
