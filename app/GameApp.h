#pragma once
// One run of the game: reads the content, opens the saved game, builds the engine and the
// game scene, runs the frame loop until a frame or time limit or a quit request, then goes
// through the background path (save) and quits. Headless and windowed runs are the same loop
// inside a different FrameHost.
#include <atomic>
#include <cstdio>

#include "app/FrameHost.h"
#include "app/Options.h"

// Exit codes of holegame.
enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitContent = 3 };

class GameApp {
public:
    explicit GameApp(Options options, std::FILE* out = stdout) : _options(std::move(options)), _out(out) {}
    // Runs headless; returns the process exit code.
    int Run();
    // Runs inside `host` (headless or a window); returns the process exit code.
    int Run(FrameHost& host);
    // Asks the running loop to save and quit (signals, window close).
    static void RequestStop() { s_stop.store(true); }

private:
    static inline std::atomic<bool> s_stop{false};
    Options _options;
    std::FILE* _out;
};
