#pragma once
// The virtual joystick the hole is steered with: a floating stick that appears where a finger
// (or the mouse) goes down and reads the drag from there, plus WASD / arrow keys and a gamepad
// stick. Horizontal and Vertical are in [-1, 1] (vertical up the screen). The autoplay bot
// steers by overriding the values. One joystick is current at a time (the HUD's).
#include "engine/Component.h"

#include <glm/vec2.hpp>
#include <optional>

namespace eng {

class Joystick : public Behaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "Joystick"; }

    // Drag distance, in logical pixels, that gives a full deflection.
    float radius = 90.0f;
    // Deflections below this length read as zero.
    float deadZone = 0.08f;

    [[nodiscard]] static Joystick* Current();
    [[nodiscard]] float Horizontal() const { return _value.x; }
    [[nodiscard]] float Vertical() const { return _value.y; }
    [[nodiscard]] glm::vec2 Value() const { return _value; }
    // The stick's base while a drag is held (for drawing it), in logical pixels.
    [[nodiscard]] std::optional<glm::vec2> DragOrigin() const { return _origin; }
    [[nodiscard]] bool IsHeld() const { return _origin.has_value(); }

    // The bot's hand on the stick: replaces every other source while set.
    void SetOverride(std::optional<glm::vec2> value) { _override = value; }
    // A drag that starts where this returns true is not the joystick's (a button is there).
    static inline bool (*StartBlocked)(glm::vec2 position) = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    glm::vec2 _value{0.0f};
    std::optional<glm::vec2> _origin;
    std::optional<glm::vec2> _override;
};

} // namespace eng
