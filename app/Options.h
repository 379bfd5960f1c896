#pragma once
// Command-line options of holegame.
#include <cstdint>
#include <optional>
#include <string>

// Longest runs a flag may ask for: a billion frames (six months at 60 per second) and as many
// seconds as that; more is a typo, not a run.
inline constexpr uint64_t kMaxFrames = 1'000'000'000;
inline constexpr double kMaxSeconds = 16'000'000.0;

struct Options {
    bool headless = false; // true: no window, fixed 1/60 s frames as fast as possible
    int windowWidth = 540; // window size in screen units (--window WxH)
    int windowHeight = 960;
    bool fullscreen = false;
    std::string screenshot; // PNG written at the end of a windowed run; empty: none
    int multisample = 4;    // samples per pixel of the window's picture (1: none)
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string saveDir; // empty: the player's data folder
    std::optional<uint64_t> seed;
    bool events = false;
    bool stats = false;
    bool mute = false;        // no sound and no music for this run
    bool noAnalytics = false; // the player's opt-out: no analytics report is written
    std::string contentDir;   // empty: the built-in content folder
    bool checkContent = false;
    std::string remoteConfig; // a JSON file of remote values; empty: the defaults
    std::string ads = "test"; // none | test | instant
    bool autoplay = false;    // the bot plays through the joystick
    bool dev =
        false; // developer shortcuts (Ctrl+M earn, Ctrl+S win), the HUD's developer controls, the FPS label
    std::optional<std::string>
        costReport; // a scene whose eatables' worth to total and print instead of playing
};

// Parses argv. Returns the exit code to leave with (0 after --help, 2 for a bad flag or value)
// or nullopt to go on and run.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
