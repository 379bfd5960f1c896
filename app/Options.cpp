/*
 * Turns the command line into an Options value using CLI11. Number options are bound to local
 * strings, and a check attached to each one parses the text into a local number or into `out`.
 * Such a check returns an empty string for success and a message for refusal, which CLI11 raises
 * as a parse error. After a successful parse, the optional fields are filled only for flags that
 * were given. When the result is 2, `out` may already be partly filled.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <system_error>

namespace {

// "WxH" with each side between 100 and 16384 screen units.
std::string ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case. For "540x960x2" the second part is "960x2", which the
    // digit test below refuses.
    const auto x = text.find_first_of("xX");
    auto number = [](const std::string& part, int& value) {
        // At most five digits means at most 99999, so std::stoi cannot overflow or throw here.
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        value = std::stoi(part);
        return true;
    };
    // Parsed into locals so that `width` and `height` change only when both sides are good.
    int w = 0, h = 0;
    // The test for a missing x must come first: npos + 1 wraps to 0, and the second substr would
    // then take the whole text.
    if (x == std::string::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) {
        return "expected WIDTHxHEIGHT, for example 540x960, found '" + text + "'";
    }
    if (w < 100 || h < 100 || w > 16384 || h > 16384) {
        return "each side must be between 100 and 16384, found '" + text + "'";
    }
    width = w;
    height = h;
    return {};
}

// Enough of a bad value to recognise it, never a screenful.
std::string Shown(const std::string& text) {
    constexpr std::size_t kMax = 40;
    // A text of 41 characters is shown as its first 40 and "...", while one of exactly 40 is shown
    // whole. The length counts bytes.
    return "'" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "'";
}

// Plain decimal digits only: no sign, space, hex prefix or exponent.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A whole number in [lowest, highest] written in plain decimal digits.
std::string ParseWhole(const std::string& text, uint64_t lowest, uint64_t highest, uint64_t& value) {
    const std::string range =
        "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    // Signs, spaces and empty text stop here and get the wording about decimal digits; the failure
    // below is for numbers outside the range.
    if (!AllDigits(text)) {
        return "expected " + range + " in decimal digits, found " + Shown(text);
    }
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars reports overflow instead of wrapping: 18446744073709551616, one above the largest
    // uint64_t, is refused. `value` is written only after every test has passed.
    if (error != std::errc() || end != text.data() + text.size() || number < lowest || number > highest) {
        return "expected " + range + ", found " + Shown(text);
    }
    value = number;
    return {};
}

// A finite decimal number in (0, highest].
std::string ParsePositiveSeconds(const std::string& text, double highest, double& value) {
    const std::string range =
        "a number of seconds above 0 and at most " + std::to_string(static_cast<int64_t>(highest));
    // from_chars would also accept "inf", "nan" and "1e5", so only digits and dots are let
    // through. The second search refuses text made of dots alone.
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
                       text.find_first_of("0123456789") != std::string::npos;
    double number = 0.0;
    if (plain) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The end test catches text that is only partly a number: "1.2.3" stops at the second dot.
        // "0" and "0.0" fail the test for being above zero.
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(number) &&
            number > 0.0 && number <= highest) {
            value = number;
            return {};
        }
    }
    return "expected " + range + ", found " + Shown(text);
}

} // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"holegame: steer a hole through a small town and swallow it whole.", "holegame"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.add_flag("--headless", out.headless, "Run without a window (tests, bot, benchmarks)");
    std::string windowSize;
    // `windowSize` only gives CLI11 something to bind to. The check itself writes the two sides
    // into `out`, so the defaults stay when the flag is absent.
    auto* windowOpt =
        app.add_option("--window", windowSize, "Window size WIDTHxHEIGHT in screen units (default 540x960)")
            ->check([&out](const std::string& text) {
                return ParseWindowSize(text, out.windowWidth, out.windowHeight);
            });
    app.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles it)");
    auto* shotOpt =
        app.add_option("--screenshot", out.screenshot,
                       "Write a PNG of the last frame (540x960) at the end of the run; without a display the "
                       "picture is drawn offscreen");
    auto* msaaOpt =
        app.add_option("--msaa", out.multisample,
                       "Samples per pixel that smooth the window's edges: 1 (off), 2, 4 (default) or 8")
            ->check(CLI::IsMember({1, 2, 4, 8}));
    // Read as text and checked here, so that a value out of range, a sign, a hex prefix or a NaN
    // is refused with a short message instead of wrapping, saturating or running for ever.
    uint64_t frames = 0;
    double seconds = 0.0;
    uint64_t seed = 0;
    std::string framesText, secondsText, seedText;
    auto* framesOpt =
        app.add_option("--frames", framesText,
                       "Run N frames, then quit (saving first); N up to " + std::to_string(kMaxFrames))
            ->check([&frames](const std::string& text) { return ParseWhole(text, 1, kMaxFrames, frames); });
    auto* secondsOpt = app.add_option("--seconds", secondsText,
                                      "Run S seconds of game time, then quit (saving first); S up to " +
                                          std::to_string(static_cast<int64_t>(kMaxSeconds)))
                           ->check([&seconds](const std::string& text) {
                               return ParsePositiveSeconds(text, kMaxSeconds, seconds);
                           });
    app.add_option("--save-dir", out.saveDir, "Folder of the saved game (default: $XDG_DATA_HOME/holegame)");
    auto* seedOpt =
        app.add_option("--seed", seedText, "Seed of the game's random generator (0 to 18446744073709551615)")
            ->check([&seed](const std::string& text) {
                return ParseWhole(text, 0, std::numeric_limits<uint64_t>::max(), seed);
            });
    app.add_flag("--events", out.events, "Print one JSON line per game event on stdout");
    app.add_flag("--stats", out.stats, "Print a JSON summary on stdout at exit");
    app.add_flag("--mute", out.mute,
                 "No sound and no music for this run (the settings' switches stay as they are)");
    app.add_flag("--no-analytics", out.noAnalytics,
                 "Send no analytics report (nothing is written to <save>/analytics)");
    app.add_option("--content", out.contentDir, "Content folder (default: the one shipped with the game)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--check-content", out.checkContent,
                 "Read and check every content file, print what was checked, exit 0 or 3");
    app.add_option("--remote-config", out.remoteConfig,
                   "JSON file of remote configuration values (key -> value)")
        ->check(CLI::ExistingFile);
    app.add_option(
           "--ads", out.ads,
           "Advert provider: none (never ready), test (full-screen test adverts), instant (complete at once)")
        ->check(CLI::IsMember({"none", "test", "instant"}));
    app.add_flag("--autoplay", out.autoplay,
                 "Let the autoplay bot play (through the joystick, like a player)");
    app.add_flag(
        "--dev", out.dev,
        "Developer shortcuts: Ctrl+M earns money, Ctrl+S wins the level; the HUD's win, money and key "
        "controls, the frame-rate label (F3 toggles it in any run) and with it the debug overlay's lines");
    std::string costReport;
    auto* costOpt = app.add_option("--cost-report", costReport,
                                   "Total the money factors of the scene's eatables, per kind and overall, "
                                   "print them and exit (the scene is "
                                   "loaded, not played)");
    // excludes looks the other option up by name, so --headless must already be registered. The
    // exclusion holds whichever of the two flags comes first on the command line.
    windowOpt->excludes("--headless");
    shotOpt->excludes("--headless");
    msaaOpt->excludes("--headless");
    // No pointer was kept when this flag was added, so it is fetched by name.
    app.get_option("--fullscreen")->excludes("--headless");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "holegame: " << e.what() << "\nRun 'holegame --help' for the list of options.\n";
        return 2;
    }
    // An option tests true when it was given on the command line. That separates a flag that was
    // given from one left out, whatever its value: --seed 0 stores a seed of 0, and no --seed
    // leaves nullopt.
    if (*framesOpt) {
        // The check has already capped the count at kMaxFrames, so the conversion to a signed type
        // cannot overflow.
        out.frames = static_cast<int64_t>(frames);
    }
    if (*secondsOpt) {
        out.seconds = seconds;
    }
    if (*seedOpt) {
        out.seed = seed;
    }
    if (*costOpt) {
        // Set only when the flag was given, as an engaged optional is what asks for the report.
        out.costReport = costReport;
    }
    return std::nullopt;
}
