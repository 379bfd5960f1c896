// The boosters: their timelines (a second start extends size and capacity, the double offer
// replaces what is left, the sell booster's two stages), what the hole does while they run,
// the booster objects of a shipped level, and a pick-up that falls, bobs and offers itself.
#include "gameplay/BuffManager.h"

#include "core/BigMoney.h"
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "gameplay/Eatable.h"
#include "gameplay/HoleController.h"
#include "gameplay/LevelBuffSpawnList.h"
#include "gameplay/PopUpItem.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/UIIngameMenuManager.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gameplaytest::GameWorld;

class BuffTest : public ::testing::Test {
protected:
    GameWorld world;
    BuffManager& buffs = *BuffManager::Instance();
    Setting& setting = *Setting::Instance;
};

struct TimelineCase {
    std::string name;
    std::vector<std::pair<float, std::function<void(BuffManager&)>>> starts; // at game time
    BuffKind kind;
    std::vector<float> ends; // the times the booster's timer ran out
};

TEST_F(BuffTest, TimelinesOfStartsExtensionsAndStages) {
    setting.sizeBuffTime = 30.0f;
    setting.capacityBuffTime = 30.0f;
    setting.sellBuffTime = {60.0f, 120.0f};
    const auto size = [](BuffManager& b) { b.ActiveSizeBuff(); };
    const auto capacity = [](BuffManager& b) { b.ActiveCapacityBuff(); };
    const auto sell = [](BuffManager& b) { b.ActiveSellBuff(); };
    const std::vector<TimelineCase> cases = {
        // The second start adds the tuned 30 s to the 20 s left.
        {"size twice", {{0.0f, size}, {10.0f, size}}, BuffKind::Size, {60.0f}},
        // The double offer replaces the 20 s left with exactly its 60 s.
        {"capacity by the double offer",
         {{0.0f, capacity}, {10.0f, [](BuffManager& b) { b.ActiveCapacityBuff(60.0f); }}},
         BuffKind::Capacity,
         {70.0f}},
        {"capacity extended", {{0.0f, capacity}, {29.0f, capacity}}, BuffKind::Capacity, {60.0f}},
        // Stage two restarts the clock with 120 s; a third start is ignored; after the run the
        // next start is stage one again.
        {"sell stages",
         {{0.0f, sell}, {30.0f, sell}, {40.0f, sell}, {160.0f, sell}},
         BuffKind::Sell,
         {150.0f, 220.0f}},
    };
    constexpr float kStep = 0.25f;
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> ends;
        float now = 0.0f;
        BuffManager::BuffEndedEvent.Add(&ends, [&ends, &now, &c](BuffKind kind) {
            if (kind == c.kind) {
                ends.push_back(now);
            }
        });
        std::size_t next = 0;
        for (int step = 0; step <= static_cast<int>(240.0f / kStep); ++step) {
            now = static_cast<float>(step) * kStep;
            buffs.Tick(step == 0 ? 0.0f : kStep);
            while (next < c.starts.size() && c.starts[next].first <= now) {
                c.starts[next++].second(buffs);
            }
        }
        BuffManager::BuffEndedEvent.Remove(&ends);
        EXPECT_EQ(ends, c.ends);
        EXPECT_FALSE(buffs.sizeBuffActive || buffs.capacityBuffActive || buffs.sellBuffActive);
        EXPECT_EQ(buffs.currentSellBuffLevel, 0);
    }
}

TEST_F(BuffTest, ThirdSellStartLeavesTheSecondStageRunning) {
    setting.sellBuffTime = {60.0f, 120.0f};
    buffs.ActiveSellBuff();
    buffs.Tick(30.0f);
    buffs.ActiveSellBuff();
    buffs.Tick(10.0f);
    buffs.ActiveSellBuff();
    EXPECT_EQ(buffs.currentSellBuffLevel, 2);
    EXPECT_FLOAT_EQ(buffs.sellBuffTimer.Duration() - buffs.sellBuffTimer.Time(), 110.0f);
}

TEST_F(BuffTest, SizeBoosterGrowsTheHoleAtEachStartAndShrinksItAtTheEnd) {
    setting.sizeBuffTime = 30.0f;
    HoleController& hole = world.Hole();
    const float saved = Murn::DataManager::LiveStats().radius;
    ASSERT_FLOAT_EQ(hole.holeRadius, saved);
    EXPECT_EQ(buffs.GetSizeBuffRatio(), 1.0f);
    EXPECT_EQ(buffs.GetSellBuffRatio(), 1.0f);
    int radiusEvents = 0;
    EventManager::HoleRadiusUpgradeEvent.Add(&radiusEvents, [&radiusEvents] { ++radiusEvents; });
    buffs.ActiveSizeBuff();
    EXPECT_FLOAT_EQ(hole.holeRadius, saved * setting.sizeBuffAmount);
    buffs.Tick(10.0f);
    buffs.ActiveSizeBuff();
    buffs.Tick(49.9f);
    EXPECT_FLOAT_EQ(hole.holeRadius, saved * setting.sizeBuffAmount);
    buffs.Tick(0.1f);
    EventManager::HoleRadiusUpgradeEvent.Remove(&radiusEvents);
    EXPECT_EQ(radiusEvents, 3);
    EXPECT_FLOAT_EQ(hole.holeRadius, saved);
    EXPECT_EQ(buffs.GetSizeBuffRatio(), 1.0f);
}

TEST_F(BuffTest, FullHoleKeepsEatingUnderTheCapacityBoosterAndIsFullAgainAfterIt) {
    setting.capacityBuffTime = 30.0f;
    world.ClearLevel();
    const glm::vec3 at(0.0f, 0.0f, -12.0f);
    world.PlaceHole(at);
    world.Frames(2);
    HoleController& hole = world.Hole();
    hole.currentCapacity = hole.capacity;
    ASSERT_TRUE(hole.IsCapacityFull());
    buffs.ActiveCapacityBuff();
    EXPECT_FALSE(hole.IsCapacityFull());
    eng::GameObject* cone = world.Spawn("TrafficCone", at);
    cone->GetComponent<Eatable>()->OnLevelStart();
    EventManager::OnHoleRadiusUpgrade(); // the cone learns the hole's radius
    world.Enlist(cone);
    EXPECT_TRUE(world.RunUntil([&] { return hole.currentCapacity > hole.capacity; }, 5.0f));
    buffs.capacityTimer = Murn::Timer(0.05f);
    world.Frames(5);
    EXPECT_FALSE(buffs.capacityBuffActive);
    EXPECT_TRUE(hole.IsCapacityFull());
}

TEST_F(BuffTest, MoneyPaysTheSellRatioOnlyWhileTheSellBoosterRuns) {
    setting.sellBuffTime = {60.0f, 120.0f};
    setting.sellBuffPlusAmount = 3.0f;
    BuffManager::Instance()->currentSellBuff = 3.0f;
    HoleController& hole = world.Hole();
    hole.showMoney = BigMoney();
    hole.MoneyAdded(BigMoney(10, 0));
    EXPECT_EQ(hole.showMoney.ToString(), BigMoney(10, 0).ToString());
    buffs.ActiveSellBuff();
    hole.showMoney = BigMoney();
    hole.MoneyAdded(BigMoney(10, 0));
    EXPECT_EQ(hole.showMoney.ToString(), BigMoney(30, 0).ToString());
}

TEST_F(BuffTest, TheShippedLevelKeepsTheRemoteCountOfRealBoosterObjects) {
    const LevelBuffSpawnList* list = world.engine.FindObjectOfType<LevelBuffSpawnList>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->spawnBuffEatables.size(), 3u);
    int boosters = 0;
    for (const Eatable* e : world.engine.FindObjectsOfType<Eatable>()) {
        boosters += e->popUpType != PopUpType::None ? 1 : 0;
    }
    EXPECT_EQ(boosters, 3);
    for (const auto& e : list->spawnBuffEatables) {
        ASSERT_TRUE(e);
        EXPECT_NE(e->popUpType, PopUpType::None) << e->gameObject()->name;
    }
}

TEST_F(BuffTest, FindSpawnListsEveryPickUpObjectOfTheSceneAndNothingElse) {
    LevelBuffSpawnList* list = world.engine.FindObjectOfType<LevelBuffSpawnList>();
    ASSERT_NE(list, nullptr);
    std::vector<Eatable*> expected;
    Eatable* plain = nullptr;
    for (Eatable* e : world.engine.FindObjectsOfType<Eatable>()) {
        if (e->gameObject()->scene() != list->gameObject()->scene()) {
            continue;
        }
        if (e->popUpType != PopUpType::None) {
            expected.push_back(e);
        } else if (!plain) {
            plain = e;
        }
    }
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_NE(plain, nullptr);
    // A booster object switched off still belongs to the scene; one that lost its pick-up does not.
    expected[0]->gameObject()->SetActive(false);
    plain->popUpType = PopUpType::Capacity;
    expected.push_back(plain);
    list->findAllSceneBuffs = {eng::Ref<Eatable>(expected[1])}; // an earlier run's list is replaced
    list->FindSpawn();
    std::vector<Eatable*> found;
    for (const auto& e : list->findAllSceneBuffs) {
        found.push_back(e.Get());
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(list->spawnBuffEatables.size(), 3u) << "the play-time list is left alone";
}

TEST_F(BuffTest, APickUpFallsBobsAndOffersItselfEachTimeTheHoleTouchesIt) {
    world.ClearLevel();
    const glm::vec3 at(0.0f, 0.0f, -12.0f);
    world.PlaceHole(at);
    world.Frames(2);
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    buffs.SpawnBuff(at, PopUpType::Radius);
    world.Frames(1);
    std::vector<PopUpItem*> items = world.engine.FindObjectsOfType<PopUpItem>();
    ASSERT_EQ(items.size(), 1u);
    PopUpItem& item = *items.front();
    EXPECT_EQ(item.popUpType, PopUpType::Radius);
    EXPECT_GT(item.transform().position().y, 40.0f);
    world.Seconds(1.1f);
    // Landed on the hole: it bobs between heights 1 and 1.5 and its pop-up is open.
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        low = std::min(low, item.transform().position().y);
        high = std::max(high, item.transform().position().y);
    }
    EXPECT_NEAR(low, 1.0f, 0.05f);
    EXPECT_NEAR(high, 1.5f, 0.05f);
    EXPECT_TRUE(hud.popUpActive);
    EXPECT_EQ(hud.currentPopUpItem.Get(), &item);
    // Leaving without a decision closes the pop-up; coming back opens it again.
    world.PlaceHole(at + glm::vec3(10.0f, 0.0f, 0.0f));
    world.Frames(3);
    EXPECT_FALSE(hud.popUpActive);
    world.PlaceHole(at);
    world.Frames(3);
    EXPECT_TRUE(hud.popUpActive);
    // Declined, it rises and is gone.
    hud.NoThanksButton();
    world.Seconds(0.5f);
    EXPECT_TRUE(world.engine.FindObjectsOfType<PopUpItem>().empty());
    EXPECT_FALSE(buffs.sizeBuffActive);

    // The level's end takes a pick-up along, and the offer it had open.
    buffs.SpawnBuff(at, PopUpType::Capacity);
    world.Seconds(1.2f);
    ASSERT_TRUE(hud.popUpActive);
    GameManager::OnLevelEnd();
    world.Frames(2);
    EXPECT_TRUE(world.engine.FindObjectsOfType<PopUpItem>().empty());
    EXPECT_FALSE(hud.popUpActive);
}

} // namespace
