#pragma once
// What the player does this frame: pointer (mouse or touch) events, keys and a gamepad stick,
// in the game's logical screen space (pixels of the 540x960 portrait picture, origin top-left,
// y down). The window layer feeds it from its events; headless tests and the bot feed it
// directly. Game code only reads it. Main thread only.
#include <cstdint>
#include <glm/vec2.hpp>
#include <set>
#include <vector>

namespace eng {

enum class PointerPhase { Began, Moved, Ended };

struct PointerEvent {
    int id = 0; // 0 for the mouse; a finger's id for touches
    PointerPhase phase = PointerPhase::Began;
    glm::vec2 position{0.0f};
};

// Keys the game reads, independent of the window system's codes.
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Enter, Escape, F3, F11, K, L, R, M, Ctrl };

class Input {
public:
    static constexpr glm::vec2 kLogicalSize{540.0f, 960.0f};

    [[nodiscard]] static Input& Get();

    // ---- fed by the platform layer (or a test)
    void PushPointer(const PointerEvent& event);
    void SetKey(Key key, bool down);
    // Left stick of the first gamepad, each axis in [-1, 1] (y up), dead zone already applied.
    void SetGamepadStick(glm::vec2 value) { _stick = value; }
    // Called by the engine after the frame: forgets this frame's events and edges.
    void EndFrame();
    void Reset();

    // ---- read by the game
    [[nodiscard]] const std::vector<PointerEvent>& pointerEvents() const { return _events; }
    [[nodiscard]] bool pointerDown() const { return _down; }
    [[nodiscard]] glm::vec2 pointerPosition() const { return _position; }
    [[nodiscard]] bool GetKey(Key key) const { return _keys.count(key) != 0; }
    [[nodiscard]] bool GetKeyDown(Key key) const { return _pressed.count(key) != 0; }
    [[nodiscard]] glm::vec2 gamepadStick() const { return _stick; }

private:
    std::vector<PointerEvent> _events;
    bool _down = false;
    int _downId = -1;
    glm::vec2 _position{0.0f};
    std::set<Key> _keys;
    std::set<Key> _pressed;
    glm::vec2 _stick{0.0f};
};

} // namespace eng
