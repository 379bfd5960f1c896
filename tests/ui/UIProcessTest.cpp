// The real holegame process: its start panel waits for a touch, and the autoplay bot's tap
// (fed through the input like a player's) starts the level once.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

nlohmann::json Stats(const std::string& out) {
    std::istringstream in(out);
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '{') {
            last = nlohmann::json::parse(line);
        }
    }
    return last;
}

int Count(const nlohmann::json& stats, const char* event) {
    const auto& events = stats.at("events");
    return events.contains(event) ? events.at(event).get<int>() : 0;
}

TEST(UIProcess, TheStartPanelWaitsForATouchAndTheBotsTapStartsTheLevelOnce) {
    for (bool autoplay : {false, true}) {
        testsupport::TempDir save;
        std::vector<std::string> args{HOLEGAME_EXE, "--headless", "--frames",
                                      "180",        "--stats",    "--ads",
                                      "none",       "--save-dir", save.path().string()};
        if (autoplay) {
            args.push_back("--autoplay");
        }
        const auto r = testsupport::RunProcess(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const nlohmann::json stats = Stats(r.out);
        EXPECT_EQ(Count(stats, "LevelLoadEvent"), 1) << autoplay;
        EXPECT_EQ(Count(stats, "LevelStartEvent"), autoplay ? 1 : 0) << autoplay;
    }
}

} // namespace
