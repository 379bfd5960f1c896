#pragma once
// The windowed run: opens the window when the game is ready to run, draws every frame through
// the renderer from the engine's draw hook, steps the engine with real frame times (60 frames
// a second: vsync where granted, a frame limiter otherwise), pauses the game while the window
// is in the background (through the application-pause path, which saves), quits through the
// save-and-quit path when the window is closed, passes haptics on to a gamepad, plays the
// engine's audio through SDL (WindowAudio), and writes the --screenshot picture at the end.
#include "app/FrameHost.h"
#include "app/Options.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

class Window;
class WindowAudio;
namespace eng::render {
class Renderer;
class MotionInterpolator;
} // namespace eng::render

class WindowHost final : public FrameHost {
public:
    explicit WindowHost(const Options& options);
    ~WindowHost() override;

    bool Attach(eng::Engine& engine) override;
    Next BeginFrame(float& deltaSeconds) override;
    void EndFrame() override;
    bool Finish() override;
    void Detach() override;
    // The page or app is hidden (or shown again) outside the window's own events: the browser
    // stops calling frames while a page is hidden, so its handlers pause (and save) at once.
    void SetPageHidden(bool hidden);

private:
    void Draw();
    // Pauses or resumes the game when the window or the page went to or came from the background.
    void UpdateBackground();

    int _width, _height;
    bool _fullscreen;
    std::string _screenshot;
    int _multisample;
    eng::Engine* _engine = nullptr;
    std::unique_ptr<Window> _window;
    std::unique_ptr<WindowAudio> _audio;
    std::unique_ptr<eng::render::MotionInterpolator> _motion;
    std::unique_ptr<eng::render::Renderer> _renderer;
    uint64_t _frameStart = 0; // performance counter at the start of the frame
    bool _resumeClock = true; // the next frame's time is one nominal frame, not the gap
    glm::ivec2 _drawnSize{0}; // the drawable size of the last frame
    bool _paused = false;     // the game was sent to the background
    bool _pageHidden = false;
};
