/*
 * Turns a released touch into a click: OnPointerUp calls Press, which raises the static
 * PressedEvent and then runs the button's own onClick calls and listeners.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"

namespace eng {

void ButtonClickedEvent::Invoke(const std::string& controlName) const {
    // Copies: a call may change the event (the tutorial adds a listener from inside a click).
    const std::vector<UICall> calls = persistentCalls;
    const std::vector<std::function<void()>> listeners = _listeners;
    for (const UICall& call : calls) {
        UIActions::Default().Run(call, controlName);
    }
    for (const auto& listener : listeners) {
        // Calling an empty std::function throws, so empty ones are skipped.
        if (listener) {
            listener();
        }
    }
}

void Button::OnCreate() {
    for (UICall& call : onClick->persistentCalls) {
        // An origin that is already set stays, even when buttons share the event.
        if (!call.origin) {
            call.origin = gameObject();
        }
    }
}

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    PressedEvent.Invoke(*this);
    onClick->Invoke(gameObject()->name);
    return true;
}

void Button::OnPointerUp(glm::vec2 canvasPoint, bool inside) {
    // Read before the base class handles the release, which may clear it.
    const bool wasPressed = _pressed;
    Selectable::OnPointerUp(canvasPoint, inside);
    if (wasPressed && inside) {
        Press();
    }
}

} // namespace eng
