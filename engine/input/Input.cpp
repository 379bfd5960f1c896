/*
 * Turns pointer and key input into two kinds of state: lists that last one frame, which EndFrame
 * empties, and the held keys and tracked pointer, which carry over.
 */
#include "engine/input/Input.h"

namespace eng {

Input& Input::Get() {
    static Input input;
    return input;
}

void Input::PushPointer(const PointerEvent& event) {
    _events.push_back(event);
    // The first pointer down is "the" pointer until it is lifted; other fingers are events only.
    switch (event.phase) {
    case PointerPhase::Began:
        if (!_down) {
            _down = true;
            _downId = event.id;
            _position = event.position;
        }
        break;
    case PointerPhase::Moved:
        // With no pointer down any move counts, so a hovering mouse still updates the position.
        if (!_down || event.id == _downId) {
            _position = event.position;
        }
        break;
    case PointerPhase::Ended:
        if (_down && event.id == _downId) {
            _down = false;
            _downId = -1;
            _position = event.position;
        }
        break;
    }
}

void Input::SetKey(Key key, bool down) {
    if (down) {
        // insert reports false for a key already held, so key repeat makes no second press edge.
        if (_keys.insert(key).second) {
            _pressed.insert(key);
        }
    } else {
        _keys.erase(key);
    }
}

void Input::EndFrame() {
    _events.clear();
    _pressed.clear();
}

void Input::Reset() {
    *this = Input();
}

} // namespace eng
