#include "app/WindowHost.h"

#include "app/Window.h"
#include "app/WindowAudio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIScreen.h"
#include "platform/Haptics.h"
#include "render/MotionInterpolator.h"
#include "render/RenderError.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame that took longer than this was not spent running (a drag of the window, a debugger).
constexpr double kLongestFrame = 0.25;
} // namespace

WindowHost::WindowHost(const Options& options)
    : _width(options.windowWidth), _height(options.windowHeight), _fullscreen(options.fullscreen),
      _screenshot(options.screenshot), _multisample(options.multisample) {}

WindowHost::~WindowHost() {
    Detach();
}

bool WindowHost::Attach(eng::Engine& engine) {
    try {
        _window = std::make_unique<Window>(Window::Settings{_width, _height, _fullscreen});
#ifdef __EMSCRIPTEN__
        _renderer = std::make_unique<eng::render::Renderer>(eng::render::GlslDialect::Es300);
#else
        _renderer = std::make_unique<eng::render::Renderer>();
#endif
    } catch (const eng::render::RenderError& e) {
        eng::Log::Error(std::string("holegame: no window: ") + e.what());
        _renderer.reset();
        _window.reset();
        return false;
    }
    _engine = &engine;
    _motion = std::make_unique<eng::render::MotionInterpolator>(engine);
    _renderer->SetMotion(_motion.get());
    _renderer->SetMultisample(_multisample);
    engine.targetFrameRate = 60;
    engine.drawHook = [this] { Draw(); };
    Haptics::RumbleHook = [this](HapticTypes type) { _window->Rumble(type); };
    if (_window->gl().offscreen() && !std::getenv("SDL_VIDEODRIVER")) {
        // Chosen for the player, not by them: say why no window shows up.
        eng::Log::Warning("holegame: no display found (DISPLAY and WAYLAND_DISPLAY are unset): the game "
                          "draws offscreen and "
                          "shows nothing; Ctrl+C quits, --frames or --seconds end the run");
    }
    _audio = std::make_unique<WindowAudio>();
    if (_audio->open()) {
        engine.audio().SetOutput(_audio.get());
    }
    const glm::ivec2 drawable = _window->drawableSize();
    eng::Log::Info("window: " + _window->gl().Description() + ", " + std::to_string(drawable.x) + "x" +
                   std::to_string(drawable.y) + " pixels" + (_window->gl().offscreen() ? " offscreen" : "") +
                   (_window->vsync() ? ", vsync" : ", frame limiter"));
    return true;
}

void WindowHost::Detach() {
    if (!_engine) {
        return;
    }
    _engine->drawHook = nullptr;
    Haptics::RumbleHook = nullptr;
    _engine->audio().SetOutput(nullptr);
    _audio.reset();
    _renderer.reset();
    _motion.reset(); // gives the engine its physics hook back
    _window.reset();
    _engine = nullptr;
}

void WindowHost::UpdateBackground() {
    const bool background = _window->inBackground() || _pageHidden;
    if (background == _paused) {
        return;
    }
    _paused = background;
    eng::Log::Info(background ? "window: in the background, game paused"
                              : "window: back in front, game resumed");
    _engine->SendApplicationPause(background);
    _resumeClock = true;
}

void WindowHost::SetPageHidden(bool hidden) {
    _pageHidden = hidden;
    if (_engine) {
        UpdateBackground();
    }
}

FrameHost::Next WindowHost::BeginFrame(float& deltaSeconds) {
#ifdef __EMSCRIPTEN__
    // The browser calls once per animation frame and may never be kept waiting.
    const int waitMs = 0;
#else
    // In the background nothing runs; wait for the window to come back without spinning.
    const int waitMs = _paused ? 100 : 0;
#endif
    const Window::Events events = _window->Pump(waitMs);
    if (events.quit) {
        return Next::Quit;
    }
    UpdateBackground();
    if (_paused) {
        return Next::Idle;
    }
    // The picture follows every change of the drawable (fullscreen on and off, a resize).
    const glm::ivec2 drawable = _window->drawableSize();
    if (eng::UIScreen::WindowSize() != glm::vec2(drawable)) {
        eng::UIScreen::SetWindowSize(glm::vec2(drawable));
    }
    if (drawable != _drawnSize) {
        if (_drawnSize != glm::ivec2(0)) {
            eng::Log::Info("window: drawing at " + std::to_string(drawable.x) + "x" +
                           std::to_string(drawable.y) + " pixels");
        }
        _drawnSize = drawable;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    double seconds = kFrameSeconds;
    if (!_resumeClock) {
        seconds = std::min(static_cast<double>(now - _frameStart) /
                               static_cast<double>(SDL_GetPerformanceFrequency()),
                           kLongestFrame);
    }
    _resumeClock = false;
    _frameStart = now;
    deltaSeconds = static_cast<float>(seconds);
    return Next::Frame;
}

void WindowHost::Draw() {
    const glm::ivec2 drawable = _window->drawableSize();
    try {
        _renderer->DrawFrame(*_engine, &eng::UIDrawList::Current(), drawable.x, drawable.y);
    } catch (const eng::render::RenderError& e) {
        // A capture that cannot be made costs the frozen picture, not the game.
        eng::Log::Error(std::string("renderer: ") + e.what());
    }
}

void WindowHost::EndFrame() {
    _window->Swap();
#ifndef __EMSCRIPTEN__ // in a page, its animation frames set the pace
    // Vsync (where granted) already waited for the display; where it did not, or where the
    // display is faster than 60 Hz, wait out the rest of the frame here.
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double target = kFrameSeconds - 0.0005;
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) / freq;
    if (elapsed + 0.002 < target) {
        SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0) - 1);
    }
    while ((elapsed = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) / freq) < target) {
        SDL_Delay(0);
    }
#endif
}

bool WindowHost::Finish() {
    if (!_renderer) {
        return true;
    }
    const auto& s = _renderer->lastStats();
    eng::Log::Info("renderer: last frame " + std::to_string(s.drawCalls) + " draw calls (" +
                   std::to_string(s.shadowDrawCalls) + " for shadows, " + std::to_string(s.uiDrawCalls) +
                   " for the interface), " + std::to_string(s.instances) + " meshes of " +
                   std::to_string(s.renderers) + " renderers");
    if (_screenshot.empty()) {
        return true;
    }
    try {
        const glm::ivec2 size(eng::Input::kLogicalSize);
        eng::render::Picture picture{
            size.x, size.y, _renderer->ReadFrame(*_engine, &eng::UIDrawList::Current(), size.x, size.y)};
        eng::render::WritePng(_screenshot, picture);
        eng::Log::Info("holegame: screenshot " + _screenshot + " (" + std::to_string(size.x) + "x" +
                       std::to_string(size.y) + ")");
        return true;
    } catch (const eng::render::RenderError& e) {
        eng::Log::Error(std::string("holegame: --screenshot: ") + e.what());
        return false;
    }
}
