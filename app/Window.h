#pragma once
// The game's desktop window: an SDL window with an OpenGL context, portrait 540x960 unless
// asked otherwise, resizable, high-DPI aware. It pumps SDL's events into the engine's input
// (pointer positions in the logical 540x960 picture, keys, the first gamepad's left stick),
// toggles fullscreen on F11 and Alt+Enter, and reports what the host must act on: the window
// closed, focus or visibility lost and regained.
#include "platform/HapticTypes.h"
#include "render/GlContext.h"

#include <SDL.h>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>

class Window {
public:
    struct Settings {
        int width = 540, height = 960;
        bool fullscreen = false;
    };
    struct Events {
        bool quit = false;         // closed by the player or the system
        bool focusChanged = false; // `inBackground` changed in this pump
    };

    // Throws eng::render::RenderError when no window or GL context can be made.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event; `waitMs` > 0 blocks up to that long for the first one.
    Events Pump(int waitMs = 0);
    // Minimised, hidden or without focus: the game should not run.
    [[nodiscard]] bool inBackground() const { return _minimized || !_focused; }

    void SetFullscreen(bool on);
    [[nodiscard]] bool fullscreen() const { return _fullscreen; }
    // The window's size in window units (mouse positions) and in drawable pixels, as last read:
    // at start, after a fullscreen switch and on every size event of the window.
    [[nodiscard]] glm::ivec2 windowSize() const { return _windowSize; }
    [[nodiscard]] glm::ivec2 drawableSize() const { return _drawableSize; }
    [[nodiscard]] eng::render::GlContext& gl() { return *_gl; }
    // True when vsync was granted (the swap then waits for the display).
    [[nodiscard]] bool vsync() const { return _vsync; }
    void Swap() { _gl->Swap(); }

    // Rumbles the open gamepad for a haptic (nothing without one).
    void Rumble(HapticTypes type);

private:
    void HandleKey(const SDL_KeyboardEvent& key, bool down);
    // Reads the window's size again, from the window system where it can be asked: SDL's own
    // record is wrong after a fullscreen switch that no window manager carried out.
    void RefreshSize();
    void PushPointer(int id, int phase, glm::vec2 windowPoint);
    void OpenGamepad(int deviceIndex);
    void UpdateStick();

    std::unique_ptr<eng::render::GlContext> _gl;
    bool _vsync = false;
    glm::ivec2 _windowSize{0};
    glm::ivec2 _drawableSize{0};
    bool _fullscreen = false;
    bool _focused = true; // until told otherwise: a display without a window manager never says
    bool _minimized = false;
    bool _mouseDown = false;
    SDL_GameController* _pad = nullptr;
    SDL_JoystickID _padId = -1;
    std::map<SDL_FingerID, int> _fingers; // SDL finger -> pointer id (1, 2, ...; 0 is the mouse)
    int _nextFinger = 1;
};
