/*
 * Owns the game's window and gamepad and translates SDL events into the engine's input. Pump
 * drains the event queue: mouse and finger events become pointers in the picture's logical
 * coordinates, keys are mapped to engine keys, and window events update the focus, minimized and
 * size state. It then samples the stick once and reports quit requests and focus changes to the
 * caller. The sizes kept by RefreshSize feed the pointer conversion, so they must be refreshed
 * whenever the window changes.
 */
#include "app/Window.h"

#include "app/WindowSystemSize.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "render/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <optional>

namespace {

using eng::Key;

// Stick travel under which the stick counts as centred (worn sticks rest off-centre).
constexpr float kStickDeadZone = 0.2f;

// Works on scancodes, which name physical positions, so W, A, S and D stay in the same place on
// other keyboard layouts. Both Enter keys share one engine key, and so do both Ctrl keys. A key
// without an entry gives nullopt, and HandleKey drops it.
std::optional<Key> GameKey(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_F3:
        return Key::F3;
    case SDL_SCANCODE_F11:
        return Key::F11;
    case SDL_SCANCODE_K:
        return Key::K;
    case SDL_SCANCODE_L:
        return Key::L;
    case SDL_SCANCODE_R:
        return Key::R;
    case SDL_SCANCODE_M:
        return Key::M;
    case SDL_SCANCODE_LCTRL:
        return Key::Ctrl;
    case SDL_SCANCODE_RCTRL:
        return Key::Ctrl;
    default:
        return std::nullopt;
    }
}

// Strengths of the low and high frequency motors, from 0 to 0xFFFF, and the length in
// milliseconds.
struct Rumble {
    Uint16 low, high;
    Uint32 ms;
};

// Strength and length by haptic kind: impacts short and rising, notifications longer.
std::optional<Rumble> RumbleFor(HapticTypes type) {
    switch (type) {
    case HapticTypes::Selection:
        return Rumble{0x1800, 0x3000, 30};
    case HapticTypes::LightImpact:
        return Rumble{0x2800, 0x5000, 45};
    case HapticTypes::MediumImpact:
        return Rumble{0x5000, 0x8000, 60};
    case HapticTypes::HeavyImpact:
        return Rumble{0x9000, 0xD000, 90};
    case HapticTypes::Success:
        return Rumble{0x4000, 0x8000, 120};
    case HapticTypes::Warning:
        return Rumble{0x7000, 0x9000, 150};
    case HapticTypes::Failure:
        return Rumble{0xA000, 0xC000, 200};
    case HapticTypes::Vibrate:
        return Rumble{0xC000, 0xC000, 300};
    case HapticTypes::None:
        return std::nullopt;
    }
    // Reached only for a value outside the listed kinds, which gives no rumble either.
    return std::nullopt;
}

} // namespace

Window::Window(const Settings& settings) {
    // Touches arrive as finger events; SDL's mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The opposite direction is off too, so a mouse press does not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    eng::render::GlContext::Settings gl;
    gl.title = "holegame";
    gl.width = settings.width;
    gl.height = settings.height;
    gl.fullscreen = settings.fullscreen;
    _gl = std::make_unique<eng::render::GlContext>(gl);
    _fullscreen = settings.fullscreen;
    // Vsync where the driver grants it; the host limits the frame rate where it does not.
    _vsync = SDL_GL_SetSwapInterval(1) == 0;
    RefreshSize();
    // A failure costs only gamepad support, so the window carries on. Pads that are already
    // connected are announced as added events, and Pump opens them from there.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        eng::Log::Warning(std::string("window: no gamepad support: ") + SDL_GetError());
    }
}

Window::~Window() {
    if (_pad) {
        SDL_GameControllerClose(_pad);
    }
    // The pad is closed before its subsystem shuts down. The test skips the shutdown when the
    // constructor's init failed.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void Window::RefreshSize() {
    if (const auto real = WindowSystemSize(_gl->window())) {
        // X11 draws in window units: no scale between them and pixels.
        _windowSize = *real;
        _drawableSize = *real;
        return;
    }
    // On a high-density display the two sizes differ: a 540x960 window may have a 1080x1920
    // drawable. Pointer positions arrive in window units and need both sizes for the conversion.
    SDL_GetWindowSize(_gl->window(), &_windowSize.x, &_windowSize.y);
    _gl->DrawableSize(_drawableSize.x, _drawableSize.y);
}

void Window::SetFullscreen(bool on) {
    // `_fullscreen` changes only when SDL accepts the switch, so the next toggle starts from the
    // last accepted mode.
    if (SDL_SetWindowFullscreen(_gl->window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        _fullscreen = on;
    } else {
        eng::Log::Warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
    }
    // Where nobody carries the switch out, the window keeps its size and the picture must too.
    RefreshSize();
}

// `windowPoint` is in window units. The mouse uses id 0 and each finger has an id from
// `_nextFinger`; `phase` must hold a PointerPhase value, as it is cast straight back.
void Window::PushPointer(int id, int phase, glm::vec2 windowPoint) {
    const glm::vec2 logical = eng::render::WindowToLogical(windowPoint, windowSize(), drawableSize());
    eng::Input::Get().PushPointer({id, static_cast<eng::PointerPhase>(phase), logical});
}

void Window::HandleKey(const SDL_KeyboardEvent& key, bool down) {
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool enter =
        key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
    // Key repeats are ignored, otherwise holding the shortcut would flip the mode again and again.
    // F11 is still passed on to the game below, unlike Alt+Enter.
    if (down && !key.repeat && (key.keysym.scancode == SDL_SCANCODE_F11 || (alt && enter))) {
        SetFullscreen(!_fullscreen);
    }
    if (alt && enter) {
        return; // the window's shortcut, not the game's Enter
    }
    if (const auto k = GameKey(key.keysym.scancode)) {
        eng::Input::Get().SetKey(*k, down);
    }
}

void Window::OpenGamepad(int deviceIndex) {
    // The first pad opened is kept, and others are ignored while it is connected.
    if (_pad || !SDL_IsGameController(deviceIndex)) {
        return;
    }
    _pad = SDL_GameControllerOpen(deviceIndex);
    if (_pad) {
        // The added event carries a device index but the removed event carries an instance id, so
        // the instance id is stored for comparison in Pump.
        _padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad));
        eng::Log::Info(std::string("window: gamepad ") + SDL_GameControllerName(_pad));
    }
}

void Window::UpdateStick() {
    if (!_pad) {
        // Centres the stick when there is no pad, so the last deflection of an unplugged one does
        // not keep steering.
        eng::Input::Get().SetGamepadStick(glm::vec2(0.0f));
        return;
    }
    const float x = static_cast<float>(SDL_GameControllerGetAxis(_pad, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f;
    const float y = -static_cast<float>(SDL_GameControllerGetAxis(_pad, SDL_CONTROLLER_AXIS_LEFTY)) /
                    32767.0f; // SDL: y down
    // An axis runs from -32768 to 32767, so dividing by 32767 can land just below -1; the clamp
    // removes that.
    glm::vec2 v = glm::clamp(glm::vec2(x, y), glm::vec2(-1.0f), glm::vec2(1.0f));
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Catches length zero as well, which keeps the division below from dividing by zero.
    if (length <= kStickDeadZone) {
        v = glm::vec2(0.0f);
    } else {
        // Radial dead zone, rescaled so the stick still reaches full travel.
        const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
        v *= scaled / length;
    }
    eng::Input::Get().SetGamepadStick(v);
}

void Window::Rumble(HapticTypes type) {
    if (!_pad) {
        return;
    }
    // Kinds without a rumble leave the motors alone. For the rest, SDL replaces a rumble still
    // playing with the new one.
    if (const auto r = RumbleFor(type)) {
        SDL_GameControllerRumble(_pad, r->low, r->high, r->ms);
    }
}

Window::Events Window::Pump(int waitMs) {
    Events out;
    // Taken before any event is handled, for the comparison at the end.
    const bool wasBackground = inBackground();
    SDL_Event e;
    // A positive `waitMs` blocks until the first event or the timeout, which lets an idle caller
    // sleep. The rest of the queue is then drained without waiting.
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
    for (; have; have = SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            // A quit is only noted. The loop goes on, so the events behind it are still handled.
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                _minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                _minimized = false;
                // The size may have changed while the window was away, so it is read again.
                RefreshSize();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                RefreshSize();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Pressing in the window means it has the player's attention, whatever focus
            // events a window manager did or did not send.
            _focused = true;
            // Mouse events made from touches are skipped here too, because the finger cases
            // already handle those touches.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                PushPointer(0, static_cast<int>(eng::PointerPhase::Began),
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so hovering produces no pointer.
            if (e.motion.which != SDL_TOUCH_MOUSEID && _mouseDown) {
                PushPointer(0, static_cast<int>(eng::PointerPhase::Moved),
                            {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Needs a press seen earlier, so an Ended is not sent without its Began.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                PushPointer(0, static_cast<int>(eng::PointerPhase::Ended),
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            _focused = true;
            // Finger positions are fractions of the window.
            const glm::ivec2 size = windowSize();
            // For a window 540 wide, a finger at x = 0.5 lands at 270, the same units the mouse
            // uses.
            const glm::vec2 point{e.tfinger.x * static_cast<float>(size.x),
                                  e.tfinger.y * static_cast<float>(size.y)};
            auto it = _fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Each touch takes a fresh number, so an SDL finger id that is used again becomes
                // a new pointer. insert_or_assign also replaces an entry left over from a touch
                // whose release never arrived.
                it = _fingers.insert_or_assign(e.tfinger.fingerId, _nextFinger++).first;
                PushPointer(it->second, static_cast<int>(eng::PointerPhase::Began), point);
            } else if (it != _fingers.end()) {
                const bool up = e.type == SDL_FINGERUP;
                PushPointer(it->second,
                            static_cast<int>(up ? eng::PointerPhase::Ended : eng::PointerPhase::Moved),
                            point);
                if (up) {
                    // Erased only after the push above, which still reads the pointer id through
                    // the iterator.
                    _fingers.erase(it);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            _focused = true;
            HandleKey(e.key, true);
            break;
        case SDL_KEYUP:
            HandleKey(e.key, false);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Only the pad in use matters here. Clearing `_pad` lets OpenGamepad accept a pad that
            // is added later.
            if (_pad && e.cdevice.which == _padId) {
                SDL_GameControllerClose(_pad);
                _pad = nullptr;
                _padId = -1;
            }
            break;
        default:
            break;
        }
    }
    // Runs after the queue is drained, so a pad removed in this call centres the stick at once.
    UpdateStick();
    // Compares only the start and the end of the call, so focus lost and regained within one Pump
    // is not reported as a change.
    out.focusChanged = inBackground() != wasBackground;
    return out;
}
