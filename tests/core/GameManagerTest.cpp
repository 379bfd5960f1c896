/*
 * Exercises the game manager's start-up and level-flow handlers against a real store in a
 * temporary folder, so the existence of the save file shows whether a save took place. Tests
 * activate the managers' object when they need its start-up code, then call static handlers or
 * send engine signals. Game state lives in statics shared through GameManager, DataManager and
 * Setting, so it is reset around each test.
 */
#include "core/GameManager.h"

#include "core/Data.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "tests/support/Process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

using Murn::DataManager;

// A store that counts its writes: every DataManager::Save reaches it.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetStatics();
        setting.startRadius = 1.25f;
        setting.radiusUpgradeCosts = {1, 2, 3};
        setting.speedUpgrades.resize(3);
        setting.capacityUpgrades.resize(3);
        store = std::make_unique<eng::KeyValueStore>(dir.path() / "save.json");
        DataManager::Reset();
        DataManager::SetStore(store.get());
        go = engine.CreateGameObject("Managers");
        // The object stays inactive until its setting is assigned, because activation runs the
        // start-up code that publishes that setting as Setting::Instance.
        go->SetActive(false);
        manager = go->AddComponent<GameManager>();
        manager->setting = &setting;
    }
    void TearDown() override {
        GameManager::ResetStatics();
        DataManager::Reset();
        // The instance points at a member of this fixture, so leaving it set would hand a dangling
        // pointer to the next test.
        Setting::Instance = nullptr;
    }
    [[nodiscard]] bool Stored() const { return std::filesystem::exists(dir.path() / "save.json"); }

    // Members are destroyed in reverse order, so the folder outlives the store, and the setting
    // and store outlive the engine.
    testsupport::TempDir dir;
    Setting setting;
    std::unique_ptr<eng::KeyValueStore> store;
    eng::Engine engine;
    eng::GameObject* go = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, StartUpInstallsTheSettingsLoadsTheRecordAndRaisesGameInitOnTheFirstFrame) {
    int inits = 0;
    GameManager::VibrationOn = false;
    GameManager::ResetStatics(); // a new run: the haptics switch is on again
    GameManager::GameInitEvent.Add(this, [&] { ++inits; });
    go->SetActive(true);
    EXPECT_EQ(Setting::Instance, &setting);
    EXPECT_EQ(engine.targetFrameRate, 60);
    EXPECT_EQ(GameManager::CurrentLevel, 1);
    EXPECT_TRUE(GameManager::VibrationOn);
    EXPECT_EQ(inits, 0);
    engine.Frame(0.02f);
    // A second frame shows that the event is raised once and not on every frame.
    engine.Frame(0.02f);
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(Stored()); // nothing is written before a save moment
}

TEST_F(GameManagerTest, AWonLevelResetsTheUpgradesAdvancesTheLevelAndSaves) {
    go->SetActive(true);
    auto& data = *DataManager::GameData;
    data.level = 4;
    GameManager::CurrentLevel = 4;
    DataManager::LiveStats() = HoleStats{3.0f, 4, 7, 3, 5, 2, 6};
    data.money = BigMoney(123, 2);
    data.grinderMoney = BigMoney(9, 0);
    int levelSeenBySubscriber = 0;
    GameManager::LevelSuccessEvent.Add(this, [&] { levelSeenBySubscriber = GameManager::CurrentLevel; });

    GameManager::OnLevelSuccess();
    EXPECT_EQ(levelSeenBySubscriber, 4); // subscribers run before the bookkeeping
    EXPECT_EQ(GameManager::CurrentLevel, 5);
    EXPECT_EQ(data.level, 5);
    // The radius returns to startRadius and the values 4, 3 and 2 return to 1, while 7, 5 and 6
    // survive the reset.
    EXPECT_EQ(DataManager::LiveStats(), (HoleStats{1.25f, 1, 7, 1, 5, 1, 6}));
    EXPECT_EQ(data.currentStats, DataManager::LiveStats()) << "the save wrote the live state into the record";
    EXPECT_EQ(data.grinderMoney.significant, 0);
    EXPECT_EQ(data.money.significant, 123);
    ASSERT_TRUE(Stored());
    // A second store reads the file back, so the check covers what reached the disk and not what
    // the first one holds in memory.
    eng::KeyValueStore reader(dir.path() / "save.json");
    reader.Load();
    EXPECT_NE(reader.GetString("Save").find("\"level\":5"), std::string::npos);
}

TEST_F(GameManagerTest, GoingToTheBackgroundSavesAndComingBackDoesNot) {
    go->SetActive(true);
    // Resuming is tested first, since a file left by an earlier pause would hide an unwanted save.
    engine.SendApplicationPause(false);
    EXPECT_FALSE(Stored());
    engine.SendApplicationPause(true);
    EXPECT_TRUE(Stored());
}

TEST_F(GameManagerTest, LevelEndCoversTheScreenBeforeRaisingTheEvent) {
    std::vector<std::string> order;
    GameManager::FakeMenuTurnOn = [&] { order.push_back("fake menu"); };
    GameManager::LevelEndEvent.Add(this, [&] { order.push_back("level end"); });
    GameManager::OnLevelEnd();
    EXPECT_EQ(order, (std::vector<std::string>{"fake menu", "level end"}));
    GameManager::OnLevelFail(); // nobody listens: nothing happens
}

} // namespace
