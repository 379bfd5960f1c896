/*
 * Drives LevelManager through GameManager's static events, against an engine whose level scenes
 * are stubs that only note their names. The fixture resets the static state, installs its own
 * Setting and listens for the load event. A test then gets a live manager from MakeManager, sets
 * GameManager::CurrentLevel and fires OnGameInit or OnLevelEnd, or calls the manager directly.
 * What happened is read from the recorded scenes and levels. The money formulas are static and are
 * checked without a manager.
 */
#include "levels/LevelManager.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "gameplay/Eatable.h"
#include "gameplay/LevelBuffSpawnList.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Tuning with five level scenes; the last entry (500, 0) scales every further loop.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetStatics();
        RemoteManager::ResetDefaults();
        setting.levelMinMoneys = {{200, 0}, {10, 0}, {20, 0}, {30, 0}, {500, 0}};
        setting.lastLoopMultiplier = 2;
        Setting::Instance = &setting;
        levels.levelList = {"L1", "L2", "L3", "L4", "L5"};
        // Added after the reset, so the reset cannot take it away. It stores the level current at
        // the moment of the event, so one vector shows both how often a load was raised and for
        // which level.
        GameManager::LevelLoadEvent.Add(this, [this] { loads.push_back(GameManager::CurrentLevel); });
    }
    void TearDown() override {
        // The Setting is a member of the fixture, so the static pointer must be cleared before the
        // fixture dies, or the next test would find it dangling.
        GameManager::ResetStatics();
        RemoteManager::ResetDefaults();
        Setting::Instance = nullptr;
    }
    LevelManager* MakeManager() {
        for (const auto& name : levels.levelList) {
            engine.RegisterScene(name, [this, name](eng::Scene&) { built.push_back(name); });
        }
        auto* go = engine.CreateGameObject("Managers");
        // The object stays inactive while the component is added and given its list, so whatever
        // the manager does on activation already finds levelList set.
        go->SetActive(false);
        auto* manager = go->AddComponent<LevelManager>();
        manager->levelList = &levels;
        go->SetActive(true);
        return manager;
    }
    // Scale differs from 1 only along x, and the bound is set by hand, so a size needs neither
    // mesh nor collider.
    Eatable* AddEatable(const std::string& name, float scaleX, glm::vec3 bound) {
        auto* go = engine.CreateGameObject(name);
        go->transform().SetLocalScale({scaleX, 1, 1});
        auto* e = go->AddComponent<Eatable>();
        e->bound = bound;
        return e;
    }

    // Declared ahead of the engine, and so destroyed after it: the manager keeps a pointer to the
    // level list for as long as the engine holds it.
    Setting setting;
    LevelList levels;
    eng::Engine engine;
    std::vector<int> loads;
    std::vector<std::string> built;
};

// Skipping the repeats of the loop scaling must change no bit, for any factor; the highest
// level a record may hold must not cost a long start.
TEST_F(LevelManagerTest, LoopScalingMatchesThePlainLoopBitForBit) {
    for (const BigMoney& factor :
         {BigMoney(1000, 0), BigMoney(60, 0), BigMoney(7, 1), BigMoney(123, 2), BigMoney(1, 0)}) {
        BigMoney plain(1, 0);
        for (int64_t loops = 0; loops <= 10007; ++loops) {
            // Loops 0 to 400 are all compared, later ones only at multiples of 97 (485 to 9991)
            // and at 10007. The skipped rounds still multiply, so plain equals the factor to the
            // power of loops at the top of each round.
            if (loops > 400 && loops % 97 != 0 && loops != 10007) {
                plain = plain * factor;
                continue;
            }
            const BigMoney fast = LevelManager::LoopScale(factor, loops);
            ASSERT_EQ(fast.significant, plain.significant) << factor.significant << " x" << loops;
            ASSERT_EQ(fast.power, plain.power) << factor.significant << " x" << loops;
            plain = plain * factor;
        }
    }
    // With a level count of 1 every further level is a loop of its own, which asks for the most
    // loops a level can give.
    const BigMoney top = LevelManager::ComputeLevelMinMoney(Murn::MaxLevel, 1);
    EXPECT_GT(top.power, 100000);
    // The power alone would reach 3000 x 1,000,000, three billion, which is more than a 32-bit int
    // holds; the result must be an exception, not a wrapped number.
    EXPECT_THROW((void)LevelManager::LoopScale(BigMoney(999, 3000), 1'000'000), std::overflow_error);
}

TEST_F(LevelManagerTest, LevelIndexLoopAndMinimumMoney) {
    struct Case {
        int level;
        int index;
        BigMoney money;
    };
    // Loop k multiplies the base entry by (2 x (500, 0))^k = (100, 1)^k, three digits kept.
    for (const Case& c : {Case{1, 0, {200, 0}}, Case{5, 4, {500, 0}}, Case{6, 0, {200, 3}},
                          Case{7, 1, {100, 2}}, Case{11, 0, {200, 6}}}) {
        // Level 7 of 5 scenes is index 1 in loop 1: (10, 0) x 1000 is 10,000, kept as (100, 2).
        const BigMoney m = LevelManager::ComputeLevelMinMoney(c.level, 5);
        EXPECT_EQ(m.significant, c.money.significant) << "level " << c.level;
        EXPECT_EQ(m.power, c.money.power) << "level " << c.level;
    }
    LevelManager* manager = MakeManager();
    GameManager::CurrentLevel = 11;
    EXPECT_EQ(manager->GetLevelIndex(), 0);
    EXPECT_EQ(manager->GetLevelCount(), 5);
    GameManager::CurrentLevel = 9;
    EXPECT_EQ(manager->GetLevelIndex(), 3);
}

TEST_F(LevelManagerTest, GameInitLoadsTheCurrentLevelAndLevelEndReplacesIt) {
    LevelManager* manager = MakeManager();
    GameManager::CurrentLevel = 7;
    GameManager::OnGameInit();
    EXPECT_EQ(built, std::vector<std::string>{"L2"});
    EXPECT_EQ(manager->lastLevel(), "L2");
    EXPECT_EQ(loads, std::vector<int>{7}); // raised at once
    EXPECT_EQ(manager->levelMinMoney.significant, 100);
    EXPECT_EQ(manager->levelMinMoney.power, 2);
    // Set by hand, so that the next load has something to clear.
    manager->levelKeySpawned = true;

    GameManager::CurrentLevel = 8; // as after a won level
    GameManager::OnLevelEnd();
    EXPECT_EQ(built, (std::vector<std::string>{"L2", "L3"}));
    EXPECT_EQ(engine.GetSceneByName("L2"), nullptr);
    EXPECT_NE(engine.GetSceneByName("L3"), nullptr);
    EXPECT_FALSE(manager->levelKeySpawned);

    manager->ResetLevel(); // restart: the same scene again
    EXPECT_EQ(built.back(), "L3");
    // A count of 2 shows that the restart removed the old L3 instead of adding a second one.
    EXPECT_EQ(engine.loadedScenes().size(), 2u); // the implicit scene of the managers, and L3
}

TEST_F(LevelManagerTest, TestModeLoadsNothingButStillRaisesTheLoadEvent) {
    LevelManager* manager = MakeManager();
    manager->isTest = true;
    GameManager::CurrentLevel = 1;
    GameManager::OnGameInit();
    GameManager::OnLevelEnd();
    EXPECT_TRUE(built.empty());
    // Two events leave a single entry: the level end adds no load in test mode.
    EXPECT_EQ(loads, std::vector<int>{1});
}

TEST_F(LevelManagerTest, AfterLevelLoadListsBySizeAndTrimsBoostersToTheRemoteCount) {
    LevelManager* manager = MakeManager();
    std::vector<Eatable*> boosters;
    for (int i = 0; i < 6; ++i) {
        boosters.push_back(AddEatable("b" + std::to_string(i), 1.0f, {1, 1, 1}));
        boosters.back()->popUpType = PopUpType::Capacity;
    }
    AddEatable("big", 2.0f, {1, 1, 3});   // 3 x 2 = 6
    AddEatable("small", 0.5f, {1, 1, 1}); // 0.5
    auto* list = engine.CreateGameObject("Boosters")->AddComponent<LevelBuffSpawnList>();
    for (Eatable* b : boosters) {
        list->spawnBuffEatables.emplace_back(b);
    }
    RemoteManager::BoostCountPerLevel = 3;
    manager->AfterLevelLoad();
    EXPECT_EQ(manager->levelEatableCount, 8);
    ASSERT_EQ(manager->levelEatables.size(), 8u);
    EXPECT_EQ(manager->levelEatables.front()->name, "small");
    EXPECT_EQ(manager->levelEatables[1]->name, "b0"); // equal sizes keep their found order
    EXPECT_EQ(manager->levelEatables.back()->name, "big");
    EXPECT_EQ(list->spawnBuffEatables.size(), 3u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(boosters[static_cast<std::size_t>(i)]->popUpType,
                  i < 3 ? PopUpType::Capacity : PopUpType::None)
            << i;
    }
    // Equals the size of "small", the front of the sorted list.
    EXPECT_FLOAT_EQ(manager->GetMinRadiusNeeded(), 0.5f);

    RemoteManager::BoostCountPerLevel = -4; // a negative count trims to none, never past the list
    manager->AfterLevelLoad();
    EXPECT_TRUE(list->spawnBuffEatables.empty());
}

} // namespace
