#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <iostream>

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"holegame: steer a hole through a small town and swallow it whole.", "holegame"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.add_flag("--headless", out.headless, "Run without a window (tests, bot, benchmarks)");
    int64_t frames = 0;
    double seconds = 0.0;
    uint64_t seed = 0;
    auto* framesOpt = app.add_option("--frames", frames, "Run N frames, then quit (saving first)")->check(CLI::PositiveNumber);
    auto* secondsOpt = app.add_option("--seconds", seconds, "Run S seconds of game time, then quit (saving first)")
                           ->check(CLI::PositiveNumber);
    app.add_option("--save-dir", out.saveDir, "Folder of the saved game (default: $XDG_DATA_HOME/holegame)");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the game's random generator");
    app.add_flag("--events", out.events, "Print one JSON line per game event on stdout");
    app.add_flag("--stats", out.stats, "Print a JSON summary on stdout at exit");
    app.add_option("--content", out.contentDir, "Content folder (default: the one shipped with the game)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--check-content", out.checkContent, "Read and check every content file, print what was checked, exit 0 or 3");
    app.add_option("--remote-config", out.remoteConfig, "JSON file of remote configuration values (key -> value)")
        ->check(CLI::ExistingFile);
    app.add_option("--ads", out.ads, "Advert provider: none (never ready), test (full-screen test adverts), instant (complete at once)")
        ->check(CLI::IsMember({"none", "test", "instant"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "holegame: " << e.what() << "\nRun 'holegame --help' for the list of options.\n";
        return 2;
    }
    if (*framesOpt) {
        out.frames = frames;
    }
    if (*secondsOpt) {
        out.seconds = seconds;
    }
    if (*seedOpt) {
        out.seed = seed;
    }
    return std::nullopt;
}
