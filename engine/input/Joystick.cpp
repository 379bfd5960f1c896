/*
 * Works out one stick value a frame from drag, keys, gamepad and override. OnFrame first settles
 * the drag's origin from the pointer events, so it has to run before Input::EndFrame clears them.
 * Then it picks a source: held keys beat the rest, and the gamepad wins only when pushed further
 * than the drag.
 */
#include "engine/input/Joystick.h"

#include "engine/Object.h"
#include "engine/input/Input.h"

#include <glm/geometric.hpp>

namespace eng {

namespace {
Ref<Joystick> g_current;

glm::vec2 ClampLength(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}
} // namespace

Joystick* Joystick::Current() {
    return g_current.Get();
}

void Joystick::OnEnable() {
    g_current = this;
}

void Joystick::OnDisable() {
    // Another joystick enabled since then stays current.
    if (g_current.Get() == this) {
        g_current = nullptr;
    }
    _value = glm::vec2(0.0f);
    _origin.reset();
}

void Joystick::OnFrame() {
    const Input& input = Input::Get();
    for (const PointerEvent& e : input.pointerEvents()) {
        if (e.phase == PointerPhase::Began && !_origin && !(StartBlocked && StartBlocked(e.position))) {
            _origin = e.position;
        } else if (e.phase == PointerPhase::Ended) {
            _origin.reset();
        }
    }
    // Catches a pointer that is up without an Ended event this frame, as after Input::Reset.
    if (_origin && !input.pointerDown()) {
        _origin.reset();
    }

    glm::vec2 value(0.0f);
    if (_origin) {
        const glm::vec2 drag = input.pointerPosition() - *_origin;
        // With radius 90, a drag 45 right and 90 up gives (0.5, 1), cut to about (0.45, 0.89).
        value = ClampLength(glm::vec2(drag.x, -drag.y) / radius); // screen y grows downwards
    }
    glm::vec2 keys(0.0f);
    keys.x += (input.GetKey(Key::D) || input.GetKey(Key::Right)) ? 1.0f : 0.0f;
    keys.x -= (input.GetKey(Key::A) || input.GetKey(Key::Left)) ? 1.0f : 0.0f;
    keys.y += (input.GetKey(Key::W) || input.GetKey(Key::Up)) ? 1.0f : 0.0f;
    keys.y -= (input.GetKey(Key::S) || input.GetKey(Key::Down)) ? 1.0f : 0.0f;
    if (keys != glm::vec2(0.0f)) {
        value = ClampLength(keys);
    } else if (glm::length(input.gamepadStick()) > glm::length(value)) {
        value = ClampLength(input.gamepadStick());
    }
    if (glm::length(value) < deadZone) {
        value = glm::vec2(0.0f);
    }
    // The override skips the dead zone but is still cut to length 1.
    _value = _override ? ClampLength(*_override) : value;
}

} // namespace eng
