// A run of the game records the framework's debug shapes for the overlay only with --dev, and
// shows them while the frame-rate label shows.
#include "app/GameApp.h"
#include "engine/Engine.h"
#include "engine/graphics/DebugLines.h"
#include "framework/MurnDebug.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

namespace {

// Headless frames; on each one a debug line is drawn, and what the overlay held is noted.
class DrawingHost final : public FrameHost {
public:
    std::size_t mostLines = 0;
    bool everVisible = false;
    int framesLeft = 30;

    bool Attach(eng::Engine&) override { return true; }
    Next BeginFrame(float& deltaSeconds) override {
        mostLines = std::max(mostLines, eng::DebugLines::Get().lines().size());
        everVisible = everVisible || eng::DebugLines::Get().visible;
        if (framesLeft-- == 0) {
            return Next::Quit;
        }
        Murn::MurnDebug::DrawLine(glm::vec3(0.0f), glm::vec3(1.0f), glm::vec4(1.0f));
        deltaSeconds = 1.0f / 60.0f;
        return Next::Frame;
    }
};

TEST(DebugOverlayRun, ShapesAreRecordedAndShownOnlyWithDev) {
    for (const bool dev : {false, true}) {
        testsupport::TempDir save;
        Options options;
        options.headless = true;
        options.dev = dev;
        options.saveDir = save.path().string();
        options.noAnalytics = true;
        DrawingHost host;
        EXPECT_EQ(GameApp(options).Run(host), kExitOk);
        // The host's line and the level's own markers (the key spawn point's sphere).
        EXPECT_EQ(host.mostLines > 0, dev) << "dev " << dev << ", " << host.mostLines << " lines";
        EXPECT_EQ(host.everVisible, dev) << "dev " << dev;
        EXPECT_FALSE(Murn::MurnDebug::overlay); // the run undoes it
    }
}

} // namespace
