// The sounds of a real game, headless: the bot plays the first level to its end and every moment
// of it leaves its "Sound" line beside the game event that caused it; a muted run plays none.
#include "tests/support/Process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using testsupport::RunProcess;
using testsupport::TempDir;

std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(nlohmann::json::parse(line));
        }
    }
    return lines;
}

TEST(SoundRun, TheBotsFirstLevelIsHeardMomentByMoment) {
    TempDir dir;
    // Seed 7 wins the first level within 300 seconds of game time (how soon, and whether the
    // second follows, shifts with any change to the physics).
    const auto r = RunProcess({HOLEGAME_EXE, "--headless", "--autoplay", "--seconds", "300", "--seed", "7",
                               "--ads", "instant", "--events", "--stats", "--save-dir", dir.path().string()},
                              std::chrono::seconds(240));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json stats = lines.back();
    lines.pop_back();

    // Which sound each game event brings, in the frame it happens.
    const std::map<std::string, std::string> causes{{"HoleEatObjectEvent", "swallow"},
                                                    {"UpgradeBought", "upgrade"},
                                                    {"LevelSuccessEvent", "levelComplete"}};
    std::map<std::string, int> sounds;
    std::set<std::pair<int64_t, std::string>> heard; // (frame, sound)
    for (const auto& e : lines) {
        if (e.at("event") == "Sound") {
            ++sounds[e.at("name")];
            heard.emplace(e.at("frame").get<int64_t>(), e.at("name").get<std::string>());
            EXPECT_GT(e.at("volume").get<double>(), 0.0);
            EXPECT_GT(e.at("pitch").get<double>(), 0.0);
        }
    }
    int caused = 0, causedHeard = 0;
    for (const auto& e : lines) {
        const auto cause = causes.find(e.at("event").get<std::string>());
        if (cause != causes.end()) {
            ++caused;
            causedHeard += heard.count({e.at("frame").get<int64_t>(), cause->second}) ? 1 : 0;
        }
    }
    for (const char* sound : {"swallow", "coin", "pickup", "grinder", "holeFull", "upgrade", "tap",
                              "keyPiece", "keyComplete", "bridge", "levelComplete"}) {
        EXPECT_GE(sounds[sound], 1) << sound << " was never heard";
    }
    const auto won = std::count_if(lines.begin(), lines.end(), [](const nlohmann::json& e) {
        return e.at("event") == "LevelSuccessEvent";
    });
    EXPECT_GE(won, 1) << "the bot never won the first level";
    EXPECT_EQ(sounds["levelComplete"], won);
    EXPECT_EQ(sounds["levelFailed"], 0);
    // Swallows in the same frame are thinned by the table, so not every eaten object pops.
    EXPECT_GE(causedHeard, caused * 3 / 4) << causedHeard << " of " << caused;
    int total = 0;
    for (const auto& [name, n] : sounds) {
        total += n;
    }
    EXPECT_EQ(stats.at("sounds").get<int>(), total);
    EXPECT_EQ(stats.at("events").at("Sound").get<int>(), total);
}

TEST(SoundRun, AMutedRunPlaysNothing) {
    TempDir dir;
    const auto r = RunProcess({HOLEGAME_EXE, "--headless", "--autoplay", "--seconds", "60", "--seed", "7",
                               "--ads", "instant", "--mute", "--stats", "--save-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json stats = Lines(r.out).back();
    EXPECT_EQ(stats.at("sounds").get<int>(), 0);
    EXPECT_GE(stats.at("events").value("HoleEatObjectEvent", 0), 1) << "the game itself went on";
}

} // namespace
