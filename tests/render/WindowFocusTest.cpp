// The windowed host pauses the game while its window is in the background: focus lost,
// minimised or hidden. Xvfb has no window manager to send those events, so the test posts
// them to SDL's queue as a window manager would.
#include "app/Options.h"
#include "app/WindowHost.h"
#include "engine/Engine.h"
#include "tests/render/RenderTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PauseSpy : public eng::Behaviour {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

void PostWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    e.window.windowID = window ? SDL_GetWindowID(window) : 0;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

struct FocusCase {
    const char* name;
    Uint8 away;
    Uint8 back;
};

TEST(WindowFocus, TheGameStandsStillInTheBackgroundAndResumesInFront) {
    REQUIRE_GL();
    const FocusCase cases[] = {
        {"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {"hide", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine engine;
        auto* spy = engine.CreateGameObject("Spy")->AddComponent<PauseSpy>();
        Options options;
        WindowHost host(options);
        ASSERT_TRUE(host.Attach(engine));
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // what the new window said about itself

        float dt = 0.0f;
        ASSERT_EQ(host.BeginFrame(dt), FrameHost::Next::Frame);
        engine.Frame(dt);
        host.EndFrame();

        PostWindowEvent(c.away);
        EXPECT_EQ(host.BeginFrame(dt), FrameHost::Next::Idle);
        EXPECT_EQ(host.BeginFrame(dt), FrameHost::Next::Idle) << "still away: still idle";
        EXPECT_EQ(spy->calls, std::vector<bool>{true});

        PostWindowEvent(c.back);
        ASSERT_EQ(host.BeginFrame(dt), FrameHost::Next::Frame);
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f) << "the time away is not played as one long frame";
        EXPECT_EQ(spy->calls, (std::vector<bool>{true, false}));
        engine.Frame(dt);
        host.EndFrame();
        host.Detach();
    }
}

} // namespace
