#pragma once
// One run of the game: reads the content, opens the saved game, builds the engine and the
// game scene, runs the frame loop until a frame or time limit or a quit request, then goes
// through the background path (save) and quits. Headless and windowed runs are the same loop
// inside a different FrameHost. A browser, which cannot block, drives the same loop a frame at
// a time through Start, Step and End.
#include "app/FrameHost.h"
#include "app/Options.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

// Exit codes of holegame.
enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitContent = 3 };

class GameApp {
public:
    explicit GameApp(Options options, std::FILE* out = stdout);
    // Ends a run still going (through End, which saves).
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Runs headless; returns the process exit code.
    int Run();
    // Runs inside `host` (headless or a window); returns the process exit code.
    int Run(FrameHost& host);

    // Run, one piece at a time. Start reads the content and the save and builds the game: the
    // exit code when the run is already over (content checked or broken, no window), nullopt
    // to go on. Step runs one frame (or none while the host is idle): false when the run is
    // over. End saves, writes the summary, takes the game down and returns the exit code.
    std::optional<int> Start(FrameHost& host);
    bool Step();
    int End();
    // The application-pause path of a running game (saves on true); nothing when not running.
    void Pause(bool paused);
    // Asks the running loop to save and quit (signals, window close).
    static void RequestStop() { s_stop.store(true); }

private:
    struct Session;
    static inline std::atomic<bool> s_stop{false};
    Options _options;
    std::FILE* _out;
    std::unique_ptr<Session> _session;
};
