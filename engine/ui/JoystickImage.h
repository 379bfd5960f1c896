#pragma once

#include "engine/Object.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Draws the floating joystick while a drag holds it: a ring where the finger went down and a
// knob that follows the stick's deflection. It catches no touches: the joystick reads them
// from the input directly.
class JoystickImage : public Graphic {
public:
    [[nodiscard]] const char* TypeName() const override { return "JoystickImage"; }

    JoystickImage() { raycastTarget = false; }

    Ref<Joystick> joystick; // unset: the joystick on the same object
    float baseSize = 180.0f;
    float knobSize = 80.0f;
    glm::vec4 knobColor{1.0f, 1.0f, 1.0f, 0.9f};

    void Populate(UIQuadSink& sink) override;
    [[nodiscard]] bool HitTest(glm::vec2, const UILayout&) const override { return false; }
};

} // namespace eng
