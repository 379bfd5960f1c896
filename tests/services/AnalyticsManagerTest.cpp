/*
 * Raises the game's static events against one live manager and compares the lines written under
 * "analytics/" with the calls expected for each service. The fixture points the output at its own
 * temporary folder and creates the manager inside a real engine. A test then sets the level and
 * fires an event, and Reports() reads the files back into a map keyed by service, which is
 * compared with lines built by the small JSON helpers. Events, settings and the current level are
 * process-wide statics, so they are reset both before and after each test. Warnings are caught
 * through the log sink and counted by the tests.
 */
#include "services/AnalyticsManager.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/AnalyticsImpressions.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using TavoniGames::Advertisements::NQRewardedAdResult;

// One live manager over a fresh save folder whose "analytics/" is emptied after creation, so
// a case sees only the lines of its own trigger.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    // The order matters: statics are reset first, then the folder, tokens and game data are put in
    // place, and only then is the manager created, so it starts from known state and writes to the
    // test's own folder.
    void SetUp() override {
        // The process id and a random number keep test runs that happen side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("analytics-test-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::random_device{}()));
        // The sink captures this, so TearDown has to remove it before the fixture goes away.
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning) {
                warnings.push_back(line);
            }
        });
        GameManager::ResetStatics();
        EventManager::ClearAll();
        AdManager::ResetStatics();
        AnalyticsImpressions::ResetStatics();
        AnalyticsManager::ResetStatics();
        Analytics::Reset();
        // Set after Analytics::Reset(), so that nothing the reset does can replace the folder.
        Analytics::SaveFolder = folder;
        // The level 10 case below expects the third of these, "b5t0r6", so changing the list
        // changes that expectation too.
        AnalyticsManager::AdjustLevelTokens = {"q7k2m9", "w3n8x1", "b5t0r6", "h9c4v2", "z1p7d8"};
        Murn::DataManager::GameData = std::make_unique<Murn::Data>();
        engine = std::make_unique<eng::Engine>();
        // No frame is run here, yet the tests fire events straight away: the manager has to be
        // listening by the time AddComponent returns.
        engine->CreateGameObject("Managers")->AddComponent<AnalyticsManager>();
        fs::remove_all(folder / "analytics");
    }
    // The engine goes first, so the manager is destroyed while the events and game data it was
    // created with still exist.
    void TearDown() override {
        engine.reset();
        GameManager::ResetStatics();
        EventManager::ClearAll();
        AdManager::ResetStatics();
        AnalyticsImpressions::ResetStatics();
        AnalyticsManager::ResetStatics();
        Analytics::Reset();
        Murn::DataManager::GameData.reset();
        eng::Log::SetSink(nullptr);
        // The error_code overload keeps a failed removal from throwing out of the tear-down.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Every service file's lines, reduced to call, event and parameters.
    [[nodiscard]] std::map<std::string, std::vector<json>> Reports() const {
        std::map<std::string, std::vector<json>> out;
        // No folder means nothing was reported. Without this check the directory iterator would
        // throw, and tests that expect an empty result could not use the function.
        if (!fs::exists(folder / "analytics")) {
            return out;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "analytics")) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                // A line that is not whole, valid JSON throws here and fails the test.
                const json j = json::parse(line);
                // Level and time are checked here because they are left out of the result. The
                // level is compared with the value at reading time, so a test must not change
                // CurrentLevel between its trigger and this call.
                EXPECT_EQ(j.at("level"), GameManager::CurrentLevel) << line;
                EXPECT_TRUE(j.at("time").is_number()) << line;
                // The file name without its extension is the service key, such as "veltrom". Lines
                // keep their order in the file, and the comparison depends on it.
                out[entry.path().stem().string()].push_back(
                    {{"call", j.at("call")}, {"event", j.at("event")}, {"params", j.at("params")}});
            }
        }
        return out;
    }

    fs::path folder;
    // Held by pointer so that TearDown can destroy it before the statics are reset.
    std::unique_ptr<eng::Engine> engine;
    std::vector<std::string> warnings;
};

// Without parameters the entry is JSON null, not an empty list, and the two do not compare equal.
json Line(const std::string& call, const std::string& event, json params = nullptr) {
    return {{"call", call}, {"event", event}, {"params", params}};
}
json Int(const std::string& key, int value) {
    return {{"key", key}, {"type", "int"}, {"value", value}};
}
json Str(const std::string& key, const std::string& value) {
    return {{"key", key}, {"type", "string"}, {"value", value}};
}
// The type tag matters in comparisons: the JSON library compares whole and floating numbers by
// value, so 0 and 0.0 would differ only by "int" against "double".
json Dbl(const std::string& key, double value) {
    return {{"key", key}, {"type", "double"}, {"value", value}};
}

// The expected map names every service that should write for the trigger. A service left out of it
// must write nothing, because the maps are compared whole.
struct ReportCase {
    const char* name;
    int32_t level;
    std::function<void()> trigger;
    std::map<std::string, std::vector<json>> expected;
};

// Level 10 and level 11 fire the same success event, but only level 10 also expects lines for
// adjust, firebase and facebook. The pair pins down the difference between a milestone and a plain
// success.
TEST_F(AnalyticsManagerTest, EachTriggerReportsItsNamesAndParametersPerService) {
    const std::vector<ReportCase> cases = {
        {"level start",
         3,
         [] { GameManager::OnLevelStart(); },
         {{"veltrom", {Line("LevelStarted", "")}},
          {"facebook", {Line("LogAppEvent", "LevelStart", {Int("level", 3)})}},
          {"engine", {Line("CustomEvent", "LevelStart", {Int("gameLevel", 3)})}}}},
        {"milestone success",
         10,
         [] { GameManager::LevelSuccessEvent.Invoke(); },
         {{"veltrom", {Line("LevelCompleted", "")}},
          {"adjust", {Line("trackEvent", "b5t0r6")}},
          {"firebase", {Line("LogEvent", "LevelCompleted10")}},
          {"facebook", {Line("LogAppEvent", "LevelCompleted10")}},
          {"engine", {Line("CustomEvent", "LevelCompleted", {Int("gameLevel", 10)})}}}},
        {"plain success",
         11,
         [] { GameManager::LevelSuccessEvent.Invoke(); },
         {{"veltrom", {Line("LevelCompleted", "")}},
          {"engine", {Line("CustomEvent", "LevelCompleted", {Int("gameLevel", 11)})}}}},
        {"level fail",
         4,
         [] { GameManager::OnLevelFail(); },
         {{"veltrom", {Line("LevelFailed", "")}},
          {"facebook", {Line("LogAppEvent", "LevelFail", {Int("level", 4)})}},
          {"engine", {Line("CustomEvent", "LevelFail", {Int("gameLevel", 4)})}}}},
        {"rewarded requested",
         2,
         [] { AdManager::ShowRewardedEvent.Invoke(RewardImpressionType::rw_sellBuff); },
         {{"veltrom", {Line("Event", "ShowRewarded:rw_sellBuff")}},
          {"engine",
           {Line("CustomEvent", "AdManager_ShowRewardedEvent", {Str("rewardedType", "rw_sellBuff")})}}}},
        {"interstitial",
         6,
         [] { AdManager::ShowInterstitialEvent.Invoke(); },
         {{"veltrom", {Line("Event", "ShowInterstitial")}},
          {"engine", {Line("CustomEvent", "AdManager_ShowInterstitialEvent", {Int("gameLevel", 6)})}}}},
        {"rewarded finished",
         7,
         [] {
             // The ad result is expected in the veltrom line only; the engine line carries just
             // the rewarded type.
             AdManager::RewardedFinishedEvent.Invoke(RewardImpressionType::rw_sizeBuff,
                                                     NQRewardedAdResult::Skipped);
         },
         {{"veltrom",
           {Line("Event", "RewardedFinishEvent", {Str("Type", "rw_sizeBuff"), Str("Result", "Skipped")})}},
          {"engine",
           {Line("CustomEvent", "AdManager_RewardedFinishedEvent", {Str("rewardedType", "rw_sizeBuff")})}}}},
        {"radius",
         5,
         [] {
             // The purchase goes from 3 to 4 and the reports must carry the second number, 4.
             // Price and source do not appear in them.
             EventManager::OnUpgradePurchased(
                 {UpgradeKind::Radius, 3, 4, BigMoney(5, 0), PurchaseSource::Money});
         },
         {{"veltrom", {Line("Event", "RadiusUpgradeEvent", {Int("UpgradeLevel", 4)})}},
          {"engine", {Line("CustomEvent", "Radius_UpgradeEvent", {Int("radiusUpgrade", 4)})}}}},
        {"speed",
         5,
         [] {
             // A purchase paid for by an advert is reported in the same form as one paid for with
             // money.
             EventManager::OnUpgradePurchased({UpgradeKind::Speed, 1, 2, BigMoney(), PurchaseSource::Advert});
         },
         {{"veltrom", {Line("Event", "SpeedUpgradeEvent", {Int("UpgradeLevel", 2)})}},
          {"engine", {Line("CustomEvent", "Speed_UpgradeEvent", {Int("SpeedUpgrade", 2)})}}}},
        {"capacity",
         5,
         [] {
             EventManager::OnUpgradePurchased(
                 {UpgradeKind::Capacity, 2, 9, BigMoney(7, 1), PurchaseSource::Money});
         },
         {{"veltrom", {Line("Event", "CapacityUpgradeEvent", {Int("UpgradeLevel", 9)})}},
          {"engine", {Line("CustomEvent", "Capacity_UpgradeEvent", {Int("capacityUpgrade", 9)})}}}},
        {"impression",
         8,
         [] {
             // One impression gives three lines: one for ironsource and two for firebase with
             // equal parameters. The 8 passed here matches the case's level, so the level check in
             // Reports() holds.
             AnalyticsImpressions::Raise({"unity", "rewarded_video", "Rewarded", 0.25, "BID"}, 8);
         },
         {{"ironsource",
           {Line("onImpressionSuccessEvent", "impression",
                 {Str("adNetwork", "unity"), Str("adUnit", "rewarded_video"), Str("instanceName", "Rewarded"),
                  Str("precision", "BID"), Dbl("revenue", 0.25)})}},
          {"firebase",
           {Line("LogEvent", "ad_impression",
                 {Str("ad_platform", "ironSource"), Str("ad_source", "unity"),
                  Str("ad_unit_name", "rewarded_video"), Str("ad_format", "Rewarded"), Dbl("value", 0.25),
                  Str("currency", "USD"), Str("precision", "BID")}),
            Line("LogEvent", "custom_ad_impression",
                 {Str("ad_platform", "ironSource"), Str("ad_source", "unity"),
                  Str("ad_unit_name", "rewarded_video"), Str("ad_format", "Rewarded"), Dbl("value", 0.25),
                  Str("currency", "USD"), Str("precision", "BID")})}}}},
    };
    // All cases share the fixture's one manager. Emptying the folder before each trigger keeps
    // earlier lines out, and the writer has to be able to create the folder again.
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "analytics");
        GameManager::CurrentLevel = c.level;
        c.trigger();
        EXPECT_EQ(Reports(), c.expected);
    }
    EXPECT_TRUE(warnings.empty());
}

// The hole's refresh events fire at its start and for the boosters as well as after a purchase:
// only the purchase itself is an upgrade to report.
TEST_F(AnalyticsManagerTest, RefreshesOfTheHoleAreNoUpgradeReports) {
    // The three refresh calls must leave no file behind, whatever the level.
    GameManager::CurrentLevel = 2;
    EventManager::OnHoleRadiusUpgrade();
    EventManager::OnHoleSpeedUpgrade();
    EventManager::OnHoleCapacityUpgrade();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AnalyticsManagerTest, ASecondManagerDestroysItselfAndReportsAreNotDoubled) {
    engine->CreateGameObject("Reloaded")->AddComponent<AnalyticsManager>();
    // The frame lets the second manager's removal take effect before the event is fired; the
    // counts below then see one listener and one component.
    engine->Frame(0.0f);
    GameManager::CurrentLevel = 1;
    GameManager::OnLevelStart();
    EXPECT_EQ(Reports()["veltrom"].size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<AnalyticsManager>().size(), 1u);
}

TEST_F(AnalyticsManagerTest, OptOutWritesNothing) {
    // Switched off after the manager was created, so the setting has to be respected at the time
    // of each report.
    Analytics::Enabled = false;
    // Level 10 is the milestone of the table above, which would otherwise reach five services.
    GameManager::CurrentLevel = 10;
    GameManager::OnLevelStart();
    GameManager::LevelSuccessEvent.Invoke();
    AdManager::ShowInterstitialEvent.Invoke();
    AnalyticsImpressions::Raise({"unity", "banner", "Banner", 0.1, "BID"}, 10);
    EXPECT_FALSE(fs::exists(folder / "analytics"));
}

TEST_F(AnalyticsManagerTest, AnUnwritableFolderWarnsOnceAndPlayGoesOn) {
    fs::create_directories(folder);
    std::ofstream(folder / "blocker") << "not a folder";
    Analytics::SaveFolder = folder / "blocker"; // "analytics/" cannot be made below a file
    GameManager::CurrentLevel = 2;
    GameManager::OnLevelStart();
    GameManager::LevelSuccessEvent.Invoke();
    // Several reports fail here, but only the first failure may warn; the counter goes on counting
    // the rest.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_GT(Analytics::FailedWrites(), 1);
}

TEST_F(AnalyticsManagerTest, AnImpressionWithoutRevenueIsReportedWithZeroAndAWarning) {
    // An empty revenue stands for a network that gave no figure. The impression is still reported,
    // with 0.0 of type double.
    AnalyticsImpressions::Raise({"unity", "banner", "Banner", std::nullopt, "BID"}, 0);
    const json params = {
        Str("ad_platform", "ironSource"), Str("ad_source", "unity"), Str("ad_unit_name", "banner"),
        Str("ad_format", "Banner"),       Dbl("value", 0.0),         Str("currency", "USD"),
        Str("precision", "BID")};
    // Kept in a const map and read with at(), so the presence of "firebase" is asserted first to
    // get a readable failure instead of an exception.
    const auto reports = Reports();
    ASSERT_EQ(reports.count("firebase"), 1u);
    EXPECT_EQ(reports.at("firebase"), (std::vector<json>{Line("LogEvent", "ad_impression", params),
                                                         Line("LogEvent", "custom_ad_impression", params)}));
    EXPECT_EQ(reports.at("ironsource").size(), 1u);
    // Three lines are written for this impression but only one warning: it belongs to the
    // impression, not to each line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("without revenue; reported with 0"), std::string::npos) << warnings[0];
}

} // namespace
