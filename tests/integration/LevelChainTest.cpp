// The loop of levels, played by the autoplay bot: it wins six levels in a row, the scenes come
// round to the first one again, and the saved record says level 7. In process with the hole's
// upgrade rungs raised at every level load (so the chain does not depend on the bot's shopping),
// and through the real executable from a fresh save, where the bot must buy its upgrades. Also a
// restart: a run killed mid-level starts again on the same level with the same money and rungs.
// The bot's swallows on the way have weight: what is not round tips over the rim and takes its
// time to fall, as each eaten object's tilt and fall say.
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/content/ComponentRegistry.h"
#include "gameplay/AutoPlayer.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"
#include "tests/support/Process.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using gameplaytest::GameWorld;
using testsupport::BackgroundProcess;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;

constexpr int kLevelsToWin = 6;

nlohmann::json StoredRecord(const std::filesystem::path& dir) {
    const auto store = nlohmann::json::parse(ReadFile(dir / "save.json"));
    return nlohmann::json::parse(store.at("Save").get<std::string>());
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '{') {
            lines.push_back(nlohmann::json::parse(line));
        }
    }
    return lines;
}

TEST(LevelChain, TheBotWinsSixLevelsInARowAndTheScenesLoopBack) {
    GameWorld world(false);
    // Every level starts with the top rungs and the hole at the level's largest size, big enough
    // for its biggest objects.
    auto raise = [] {
        HoleStats& stats = Murn::DataManager::LiveStats();
        const Setting& s = *Setting::Instance;
        stats.radiusIndex = static_cast<int>(s.radiusUpgradeCosts.size()) - 1;
        stats.speedIndex = static_cast<int>(s.speedUpgrades.size()) - 1;
        stats.capacityIndex = static_cast<int>(s.capacityUpgrades.size()) - 1;
        const int index = LevelManager::Instance()->GetLevelIndex();
        stats.radius = s.startRadius * s.levelMinMaxSizes.at(static_cast<std::size_t>(index)).y;
    };
    std::vector<std::string> scenes{LevelManager::Instance()->lastLevel()};
    int wins = 0;
    GameManager::LevelLoadEvent.Add(&world, [&] {
        scenes.push_back(LevelManager::Instance()->lastLevel());
        raise();
    });
    GameManager::LevelSuccessEvent.Add(&world, [&] { ++wins; });
    raise(); // the first level is already up: tell its hole
    EventManager::OnHoleRadiusUpgrade();
    EventManager::OnHoleSpeedUpgrade();
    EventManager::OnHoleCapacityUpgrade();
    eng::GameObject* bot =
        world.engine.CreateGameObjectIn("AutoPlayer", world.engine.dontDestroyOnLoadScene());
    bot->AddComponent<AutoPlayer>();

    const bool won =
        world.RunUntil([&] { return wins >= kLevelsToWin && scenes.size() > kLevelsToWin; }, 4000.0f);
    GameManager::LevelLoadEvent.Remove(&world);
    GameManager::LevelSuccessEvent.Remove(&world);
    std::string left;
    for (const auto& e : LevelManager::Instance()->levelEatables) {
        if (const eng::GameObject* go = e.Get(); go && left.size() < 600) {
            const glm::vec3 p = go->transform().position();
            left += " " + go->name + " (" + std::to_string(static_cast<int>(p.x)) + ", " +
                    std::to_string(static_cast<int>(p.z)) + ")";
        }
    }
    ASSERT_TRUE(won) << wins << " levels won, now on level " << GameManager::CurrentLevel
                     << "; left:" << left;
    EXPECT_EQ(wins, kLevelsToWin);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Level1", "Level2", "Level3", "Level4", "Level5", "Level1",
                                                "Level2"}));
    EXPECT_EQ(StoredRecord(world.saveDir).at("level"), kLevelsToWin + 1);
}

// The publisher service's report lines, event name -> lines.
std::map<std::string, std::vector<nlohmann::json>> PublisherReports(const std::filesystem::path& dir) {
    std::map<std::string, std::vector<nlohmann::json>> out;
    for (const auto& line : JsonLines(ReadFile(dir / "analytics" / "veltrom.jsonl"))) {
        std::string event = line.at("event");
        if (event.empty()) {
            event = line.at("call"); // LevelStarted, LevelCompleted, LevelFailed carry no event name
        }
        out[event].push_back(line);
    }
    return out;
}

// How many lines of a service's report file carry each event name.
std::map<std::string, std::size_t> ServiceEventCounts(const std::filesystem::path& dir,
                                                      const std::string& service) {
    std::map<std::string, std::size_t> out;
    for (const auto& line : JsonLines(ReadFile(dir / "analytics" / (service + ".jsonl")))) {
        ++out[line.at("event").get<std::string>()];
    }
    return out;
}

// What analytics reports happened once per happening over a whole run: an upgrade report per
// rung bought or won (never for the hole's refreshes at a level start or a booster's start and
// end), a level report per level event, an advert report per advert event.
void ExpectOneReportPerHappening(const std::vector<nlohmann::json>& events,
                                 const std::filesystem::path& dir) {
    std::map<std::string, std::vector<int>> bought; // kind -> the count of each purchase line
    std::map<std::string, int> lines;
    for (const auto& e : events) {
        const std::string name = e.value("event", "");
        ++lines[name];
        if (name == "UpgradeBought") {
            bought[e.at("kind")].push_back(e.at("count").get<int>());
        }
    }
    auto reports = PublisherReports(dir);
    EXPECT_GE(lines["BuffStarted"], 1) << "the run had a booster, whose start and end refresh the hole";
    for (const char* kind : {"Radius", "Speed", "Capacity"}) {
        SCOPED_TRACE(kind);
        const auto& counts = bought[kind];
        const auto& reported = reports[std::string(kind) + "UpgradeEvent"];
        ASSERT_EQ(reported.size(), counts.size()) << "one analytics report per UpgradeBought line";
        EXPECT_GE(counts.size(), 1u);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(counts[i], static_cast<int>(i) + 1) << "a fresh game counts its purchases 1, 2, 3, ...";
            EXPECT_EQ(reported[i].at("params").at(0).at("value"), counts[i]);
        }
    }
    EXPECT_EQ(reports["LevelStarted"].size(), static_cast<std::size_t>(lines["LevelStartEvent"]));
    EXPECT_EQ(reports["LevelCompleted"].size(), static_cast<std::size_t>(lines["LevelSuccessEvent"]));
    EXPECT_EQ(reports["LevelFailed"].size(), static_cast<std::size_t>(lines["LevelFailEvent"]));
    EXPECT_EQ(lines["LevelStartEvent"], lines["LevelLoadEvent"]) << "each loaded level was started once";
    EXPECT_EQ(reports["ShowInterstitial"].size(), static_cast<std::size_t>(lines["ShowInterstitialEvent"]));
    EXPECT_EQ(reports["RewardedFinishEvent"].size(),
              static_cast<std::size_t>(lines["RewardedFinishedEvent"]));
    std::size_t rewardedShown = 0;
    for (const auto& [event, list] : reports) {
        rewardedShown += event.rfind("ShowRewarded:", 0) == 0 ? list.size() : 0;
    }
    EXPECT_EQ(rewardedShown, static_cast<std::size_t>(lines["ShowRewardedEvent"]));
    // Every advert shown is one impression, reported once by the mediation and twice (its two
    // names) by firebase; with adverts that complete at once, each shown rewarded one finished.
    const auto impressions =
        static_cast<std::size_t>(lines["RewardedFinishedEvent"] + lines["ShowInterstitialEvent"]);
    EXPECT_GE(impressions, 1u);
    EXPECT_EQ(ServiceEventCounts(dir, "ironsource")["impression"], impressions);
    auto firebase = ServiceEventCounts(dir, "firebase");
    EXPECT_EQ(firebase["ad_impression"], impressions);
    EXPECT_EQ(firebase["custom_ad_impression"], impressions);
}

// The shape of the first collider in a template ("BoxCollider", ...), empty when it has none.
std::string ColliderOf(const nlohmann::json& object) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        if (type.size() > 8 && type.ends_with("Collider")) {
            return type;
        }
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        if (std::string type = ColliderOf(child); !type.empty()) {
            return type;
        }
    }
    return {};
}

// Something that rolls rather than tips: a cylinder or a ball. A lamp is a cylinder too, but a
// pole that should tip over the rim like a box.
bool IsRound(const std::string& kind) {
    const auto file = std::filesystem::path(HOLE_SOURCE_DIR) / "content" / "templates" / (kind + ".json");
    if (kind == "StreetLamp" || !std::filesystem::exists(file)) {
        return false; // a part of another object (a truck's trailer) is a box
    }
    const std::string collider = ColliderOf(nlohmann::json::parse(ReadFile(file)));
    return collider == "CylinderCollider" || collider == "SphereCollider";
}

// "RoadEWCarRoute Driver2 (1)" is a Driver2: the last word before the copy's number.
std::string KindOf(std::string name) {
    if (const auto open = name.rfind(" ("); open != std::string::npos && name.back() == ')') {
        name.erase(open);
    }
    const auto space = name.rfind(' ');
    return space == std::string::npos ? name : name.substr(space + 1);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Every eaten object's line carries its tilt (degrees) and fall (seconds); over the objects that
// are not round, half tip by 25 degrees or more and half fall for 0.35 s or longer.
void ExpectSwallowsWithWeight(const std::vector<nlohmann::json>& events) {
    std::map<std::string, bool> round;
    std::vector<double> tilts, falls;
    int eaten = 0;
    for (const auto& e : events) {
        if (e.value("event", "") != "HoleEatObjectEvent") {
            continue;
        }
        ++eaten;
        ASSERT_TRUE(e.contains("tilt") && e.at("tilt").is_number() && e.contains("fall") &&
                    e.at("fall").is_number())
            << e.dump();
        const double tilt = e.at("tilt").get<double>(), fall = e.at("fall").get<double>();
        EXPECT_TRUE(tilt >= 0.0 && tilt <= 180.0) << e.dump();
        EXPECT_TRUE(fall >= 0.0 && fall < 30.0) << e.dump();
        const auto [it, fresh] = round.try_emplace(KindOf(e.value("object", "")), false);
        if (fresh) {
            it->second = IsRound(it->first);
        }
        if (!it->second) {
            tilts.push_back(tilt);
            falls.push_back(fall);
        }
    }
    ASSERT_GT(tilts.size(), 100u) << "of " << eaten << " eaten";
    EXPECT_GE(Median(tilts), 25.0) << "things slide in flat instead of tipping over the rim";
    EXPECT_GE(Median(falls), 0.35) << "things drop out of sight at once";
}

TEST(LevelChain, FromAFreshSaveTheBotBuysItsWayThroughSixLevels) {
    TempDir dir;
    const auto r = RunProcess({HOLEGAME_EXE, "--headless", "--autoplay", "--ads", "instant", "--seed", "3",
                               "--seconds", "4000", "--events", "--save-dir", dir.path().string()},
                              std::chrono::seconds(290));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> loaded;
    int wins = 0;
    const auto events = JsonLines(r.out);
    for (const auto& e : events) {
        const std::string name = e.value("event", "");
        if (name == "LevelLoadEvent") {
            loaded.push_back(e.at("level").get<int>());
        }
        wins += name == "LevelSuccessEvent";
    }
    ASSERT_GE(wins, kLevelsToWin) << "levels loaded: " << nlohmann::json(loaded).dump();
    // Level 6 is the first scene of the list again.
    const auto list =
        nlohmann::json::parse(ReadFile(std::filesystem::path(HOLE_SOURCE_DIR) / "content" / "levels.json"))
            .at("levelList");
    ASSERT_GE(loaded.size(), 6u);
    EXPECT_EQ(list.at(static_cast<std::size_t>(loaded.at(5) - 1) % list.size()), list.at(0));
    EXPECT_GE(StoredRecord(dir.path()).at("level").get<int>(), kLevelsToWin + 1);
    ExpectOneReportPerHappening(events, dir.path());
    ExpectSwallowsWithWeight(events);
}

TEST(LevelChain, AKilledRunStartsAgainOnTheSameLevelWithTheSameMoneyAndRungs) {
    TempDir dir;
    // A game on level 2 with some rungs bought, then the bot plays and earns until it is killed.
    {
        const auto first =
            RunProcess({HOLEGAME_EXE, "--headless", "--frames", "2", "--save-dir", dir.path().string()});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        auto store = nlohmann::json::parse(ReadFile(dir.path() / "save.json"));
        auto record = nlohmann::json::parse(store.at("Save").get<std::string>());
        record["level"] = 2;
        record["currentStats"]["radius"] = 1.5625;
        record["currentStats"]["radiusIndex"] = 3;
        record["currentStats"]["capacityIndex"] = 2;
        store["Save"] = record.dump();
        testsupport::WriteFile(dir.path() / "save.json", store.dump());
    }
    BackgroundProcess game({HOLEGAME_EXE, "--headless", "--autoplay", "--seed", "4", "--ads", "none",
                            "--events", "--save-dir", dir.path().string()});
    ASSERT_TRUE(game.WaitForOutput("\"MoneyEarned\"", std::chrono::seconds(120))) << "the bot earned nothing";
    game.Signal(SIGTERM);
    const auto killed = game.Wait();
    ASSERT_EQ(killed.exitCode, 0) << killed.err;
    const nlohmann::json saved = StoredRecord(dir.path());
    EXPECT_EQ(saved.at("level"), 2);
    EXPECT_GT(saved.at("money").at("significant").get<int>(), 0)
        << "what the bot earned was saved on the way out";

    const auto again = RunProcess(
        {HOLEGAME_EXE, "--headless", "--frames", "30", "--stats", "--save-dir", dir.path().string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto lines = JsonLines(again.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& stats = lines.back();
    EXPECT_EQ(stats.at("level"), 2);
    EXPECT_EQ(stats.at("money").at("significant"), saved.at("money").at("significant"));
    EXPECT_EQ(stats.at("money").at("power"), saved.at("money").at("power"));
    const nlohmann::json after = StoredRecord(dir.path());
    EXPECT_EQ(after.at("currentStats"), saved.at("currentStats"));
    // The bot may buy rungs with what it earns before the kill lands, never lose one.
    EXPECT_GE(after.at("currentStats").at("radiusIndex").get<int>(), 3);
    EXPECT_GE(after.at("currentStats").at("capacityIndex").get<int>(), 2);
}

} // namespace
