#pragma once
// What GameApp's one frame loop runs inside: the headless host (fixed frame time, nothing
// shown) or the window (real time, drawing, input, pause on focus loss). The loop asks the
// host for each frame's time, runs the engine's frame, then lets the host present it.
namespace eng {
class Engine;
}

class FrameHost {
public:
    enum class Next {
        Frame, // run a frame of the given length
        Idle,  // nothing to run now (paused in the background); ask again
        Quit   // the player closed the game: save and quit
    };

    virtual ~FrameHost() = default;
    // Once the engine and its physics exist, before the first frame. False when the host
    // cannot run (no window); it has logged why.
    virtual bool Attach(eng::Engine& engine) = 0;
    virtual Next BeginFrame(float& deltaSeconds) = 0;
    virtual void EndFrame() {}
    // After the last frame, while the scene is still there (screenshots). False on failure,
    // logged.
    virtual bool Finish() { return true; }
    // Before the engine goes away; undoes Attach.
    virtual void Detach() {}
};

// Frames of a fixed 1/60 s, as fast as the machine allows: tests, the bot, benchmarks.
class HeadlessFrameHost final : public FrameHost {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    bool Attach(eng::Engine&) override { return true; }
    Next BeginFrame(float& deltaSeconds) override {
        deltaSeconds = kFrameTime;
        return Next::Frame;
    }
};
