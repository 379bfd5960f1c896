/*
 * Turns the command line into one of three runs: a cost report, a run without a window, or the
 * windowed game. The exit code comes from whichever path ends the program.
 */
#include "app/CostReport.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/Log.h"

#include <csignal>
#ifdef HOLE_HAS_WINDOW
#include "app/WindowHost.h"
#endif

namespace {
extern "C" void OnStopSignal(int) {
    GameApp::RequestStop();
}
} // namespace

int main(int argc, char** argv) {
    Options options;
    // A returned code ends the program here, even when it is zero.
    if (auto code = ParseOptions(argc, argv, options)) {
        return *code;
    }
    if (options.costReport) {
        return RunCostReport(options);
    }
    // Closing from outside goes through the same save-then-quit path as the window.
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    GameApp app(options);
    if (options.headless || options.checkContent) {
        return app.Run();
    }
#ifdef HOLE_HAS_WINDOW
    // Declared after the app, so it is destroyed first.
    WindowHost window(options);
    return app.Run(window);
#else
    eng::Log::Error(
        "holegame: this build has no window (configured with HOLE_BUILD_WINDOW=OFF); run it with --headless");
    return kExitUsage;
#endif
}
