// The hole's bookkeeping and movement: size rounding, capacity and fullness, the speed while
// full, and the release into the grinder (newest first, paced, capacity given back).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "gameplay/BoosterState.h"
#include "gameplay/BuffManager.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleController.h"
#include "gameplay/HoleMovement.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/UIIngameMenuManager.h"

namespace {

using gameplaytest::GameWorld;

TEST(HoleSize, LocalScaleXRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float scale;
        int size;
    };
    for (const Case c : {Case{0.4f, 0}, Case{0.5f, 0}, Case{0.51f, 1}, Case{1.0f, 1}, Case{1.5f, 2}, Case{2.5f, 2}, Case{2.51f, 3},
                         Case{3.49f, 3}, Case{3.5f, 4}, Case{4.5f, 4}}) {
        EXPECT_EQ(HoleController::RoundHalfEven(c.scale), c.size) << c.scale;
    }
}

class HoleTest : public ::testing::Test {
protected:
    GameWorld world;
    void SetUp() override {
        world.ClearLevel();
        world.PlaceHole({0.0f, 0.0f, -12.0f});
        world.Frames(2);
    }
};

TEST_F(HoleTest, CapacityComesFromTheSavedRungTruncatedAndFullnessFollowsIt) {
    HoleController& hole = world.Hole();
    const auto& ladder = Setting::Instance->capacityUpgrades;
    for (int index : {0, 1, static_cast<int>(ladder.size()) - 1}) {
        Murn::DataManager::GameData->currentStats.capacityIndex = index;
        EventManager::OnHoleCapacityUpgrade();
        EXPECT_EQ(hole.capacity, static_cast<int>(ladder[static_cast<std::size_t>(index)].upgradedValue)) << index;
    }
    hole.currentCapacity = hole.capacity - 1;
    EXPECT_FALSE(hole.IsCapacityFull());
    hole.currentCapacity = hole.capacity;
    EXPECT_TRUE(hole.IsCapacityFull());
    // A capacity booster lifts the limit while it runs.
    BoosterState::CapacityBuffActive = [] { return true; };
    EXPECT_FALSE(hole.IsCapacityFull());
    BoosterState::CapacityBuffActive = nullptr;

    // A full hole closes its doors, shows its sign and refuses new objects.
    world.Frames(2);
    EXPECT_TRUE(hole.isClosed());
    EXPECT_TRUE(hole.fullParent->activeSelf());
    hole.currentCapacity = 0;
    world.Frames(2);
    EXPECT_FALSE(hole.isClosed());
    EXPECT_FALSE(hole.fullParent->activeSelf());
}

TEST_F(HoleTest, AnyDeflectionDrivesAtFullSpeedAndAFullHoleOneAndAHalfTimesFaster) {
    HoleController& hole = world.Hole();
    eng::Joystick* stick = eng::Joystick::Current();
    ASSERT_NE(stick, nullptr);
    const float speed = hole.holeMovement->speed;
    ASSERT_GT(speed, 0.0f);
    struct Case {
        glm::vec2 stick;
        bool full;
        float factor;
    };
    for (const Case c : {Case{{1.0f, 0.0f}, false, 1.0f}, Case{{0.1f, 0.0f}, false, 1.0f}, Case{{0.0f, -1.0f}, false, 1.0f},
                         Case{{1.0f, 0.0f}, true, 1.5f}}) {
        world.PlaceHole({-10.0f, 0.0f, -12.0f});
        hole.currentCapacity = c.full ? hole.capacity : 0;
        world.Frames(2);
        const glm::vec3 before = hole.transform().position();
        stick->SetOverride(c.stick);
        world.Seconds(1.0f);
        stick->SetOverride(glm::vec2(0.0f));
        world.Frames(2);
        const glm::vec3 moved = hole.transform().position() - before;
        EXPECT_NEAR(glm::length(moved), speed * c.factor, 0.1f * speed) << c.stick.x << "," << c.stick.y << " full " << c.full;
        EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
        if (c.stick.y < 0.0f) {
            EXPECT_LT(moved.z, 0.0f) << "the stick's vertical axis is the world's z axis";
        }
    }
    hole.currentCapacity = 0;
}

TEST_F(HoleTest, StopMovementIgnoresTheStick) {
    HoleController& hole = world.Hole();
    hole.StopMovement();
    const glm::vec3 before = hole.transform().position();
    eng::Joystick::Current()->SetOverride(glm::vec2(1.0f, 0.0f));
    world.Seconds(0.5f);
    eng::Joystick::Current()->SetOverride(std::nullopt);
    EXPECT_EQ(hole.transform().position(), before);
}

// A hole that grows into the row of houses (a big rung, then a size booster) while the player
// keeps pushing outwards stays in the town: it slides along the houses and can back out, but
// never goes deeper, so it can never come out on the far side of the row.
TEST_F(HoleTest, AHoleThatGrowsIntoAWallNeverPassesThroughIt) {
    HoleController& hole = world.Hole();
    eng::Joystick* stick = eng::Joystick::Current();
    ASSERT_NE(stick, nullptr);
    // The north row of level 1 stands at z = 37, six deep: its inner face is at z = 34. At x = 3
    // no other building is near.
    constexpr float kInnerFace = 34.0f;
    Murn::DataManager::GameData->currentStats.radius = 5.0f;
    EventManager::OnHoleRadiusUpgrade();
    world.PlaceHole({3.0f, 0.0f, kInnerFace - 5.2f});
    world.Frames(2);
    stick->SetOverride(glm::vec2(0.0f, 1.0f));
    world.Seconds(1.0f); // up against the houses
    const float touching = hole.transform().position().z;
    EXPECT_NEAR(touching, kInnerFace - 5.0f, 0.2f) << "stopped by the houses";

    BuffManager::Instance()->ActiveSizeBuff();
    ASSERT_GT(hole.holeRadius, 7.0f) << "the booster grew the hole into the houses";
    struct Push {
        glm::vec2 stick;
        float seconds;
    };
    float deepest = touching;
    for (const Push push : {Push{{0.0f, 1.0f}, 4.0f}, Push{{0.7f, 0.7f}, 3.0f}, Push{{-0.3f, 1.0f}, 3.0f}}) {
        stick->SetOverride(push.stick);
        for (int i = 0; i < static_cast<int>(push.seconds / GameWorld::kFrame); ++i) {
            world.Frames(1);
            deepest = std::max(deepest, hole.transform().position().z);
        }
    }
    EXPECT_LT(deepest, touching + 0.3f) << "pushing outwards never takes it deeper into the houses";
    EXPECT_GT(hole.transform().position().x, 3.0f + 2.0f) << "it slid along the row";

    const float before = hole.transform().position().z;
    stick->SetOverride(glm::vec2(0.0f, -1.0f));
    world.Seconds(0.5f);
    EXPECT_LT(hole.transform().position().z, before - 1.0f) << "and it backs out freely";
    stick->SetOverride(std::nullopt);
}

// Once the level has failed or been won, the hole takes, eats and earns nothing more until the
// next level's hole: not an object already sinking into it, not one that rolls in later, not
// money that falls in. Money swallowed before the end is still earned, at the end.
TEST(HoleLevelOver, AfterFailureOrSuccessNothingMoreIsEatenOrEarned) {
    struct Case {
        const char* name;
        void (*end)();
    };
    const Case cases[] = {{"failure", [] { GameManager::OnLevelFail(); }}, {"success", [] { GameManager::OnLevelSuccess(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world; // a level of its own for each end
        world.ClearLevel();
        const glm::vec3 at(0.0f, 0.0f, -12.0f);
        world.PlaceHole(at);
        world.Frames(2);
        HoleController& hole = world.Hole();
        int eaten = 0;
        EventManager::HoleEatObjectEvent.Add(&hole, [&eaten](eng::GameObject*) { ++eaten; });
        auto enlist = [&](const glm::vec3& p) {
            eng::GameObject* cone = world.Spawn("TrafficCone", p);
            cone->GetComponent<Eatable>()->OnLevelStart();
            world.Enlist(cone);
            return cone;
        };
        eng::GameObject* sinking = enlist(at);
        EventManager::OnHoleRadiusUpgrade(); // the cone learns the hole's radius
        ASSERT_TRUE(world.RunUntil([&] { return sinking->transform().position().y < -0.5f; }, 5.0f)) << "it tipped in";
        ASSERT_EQ(eaten, 0) << "not yet deep enough to count";

        hole.MoneyAdded(BigMoney(7, 0)); // swallowed just before the end, not yet shown
        const BigMoney before = Murn::DataManager::GameData->money;
        const int capacity = hole.currentCapacity;
        c.end();
        EXPECT_EQ(Murn::DataManager::GameData->money, before + BigMoney(7, 0)) << "what was swallowed is earned";
        EXPECT_TRUE(hole.levelOver());

        eng::GameObject* later = enlist(at + glm::vec3(0.3f, 0.0f, 0.0f));
        hole.MoneyAdded(BigMoney(5, 0));
        world.Seconds(3.0f);
        EXPECT_EQ(eaten, 0);
        EXPECT_EQ(hole.currentCapacity, capacity);
        EXPECT_TRUE(hole.collectedObjects.empty());
        EXPECT_EQ(Murn::DataManager::GameData->money, before + BigMoney(7, 0)) << "nothing earned after the end";
        EXPECT_GT(later->transform().position().y, -0.5f) << "a new object is not let in";
        const auto& remaining = LevelManager::Instance()->levelEatables;
        EXPECT_EQ(std::count_if(remaining.begin(), remaining.end(),
                                [&](const auto& r) { return r.Get() == sinking || r.Get() == later; }),
                  2)
            << "the level's progress stands still";
        EventManager::HoleEatObjectEvent.Remove(&hole);
    }
}

// Whatever state the hole got into, the in-game Restart brings a fresh hole at the level's start.
TEST_F(HoleTest, RestartBringsAStrandedHoleBackToTheLevelsStart) {
    const HoleController* stranded = &world.Hole();
    world.PlaceHole({0.0f, 0.0f, 45.0f}); // beyond the north row of houses
    world.Frames(2);
    UIIngameMenuManager::Instance()->Restart();
    ASSERT_TRUE(world.RunUntil(
        [stranded] {
            const HoleController* hole = eng::Engine::Current()->FindObjectOfType<HoleController>();
            return hole && hole != stranded;
        },
        2.0f));
    world.Frames(3);
    const glm::vec3 start = world.Hole().transform().position();
    EXPECT_NEAR(start.z, -12.0f, 0.01f);
    eng::Joystick::Current()->SetOverride(glm::vec2(1.0f, 0.0f));
    world.Seconds(0.5f);
    eng::Joystick::Current()->SetOverride(std::nullopt);
    EXPECT_GT(world.Hole().transform().position().x, start.x + 1.0f) << "and it answers the stick";
}

// Objects hidden in the hole as if collected, oldest first.
std::vector<eng::Ref<eng::GameObject>> Collect(GameWorld& world, const std::vector<std::string>& kinds) {
    HoleController& hole = world.Hole();
    std::vector<eng::Ref<eng::GameObject>> objects;
    for (const auto& kind : kinds) {
        eng::GameObject* go = world.Spawn(kind, glm::vec3(0.0f, -20.0f, 0.0f));
        go->SetActive(false);
        hole.collectedObjects.emplace_back(go);
        hole.currentCapacity += HoleController::SizeOf(go->transform());
        objects.push_back(go);
    }
    return objects;
}

TEST_F(HoleTest, ReleasesNewestFirstGivingBackEachSizeWithOneMoneyObjectEach) {
    HoleController& hole = world.Hole();
    // Sizes 1, 2, 1, with distinct worths (times the level's minimum money of 10).
    const auto objects = Collect(world, {"TrafficCone", "Kiosk", "Mailbox"});
    ASSERT_EQ(hole.currentCapacity, 4);
    std::vector<BigMoney> made;
    GameplayHooks::MoneyCreatedEvent.Add(this, [&made](const BigMoney& m) { made.push_back(m); });
    std::vector<int> capacityAfterRelease;
    world.PlaceHole(world.LevelGrinder().transform().position());
    std::size_t released = 0;
    world.RunUntil(
        [&] {
            if (hole.collectedObjects.size() + released < objects.size()) {
                ++released;
                capacityAfterRelease.push_back(hole.currentCapacity);
            }
            return made.size() == objects.size();
        },
        4.0f);
    GameplayHooks::MoneyCreatedEvent.Remove(this);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0], BigMoney(30, 0));  // Mailbox, the newest
    EXPECT_EQ(made[1], BigMoney(100, 0)); // Kiosk
    EXPECT_EQ(made[2], BigMoney(10, 0));  // TrafficCone, the oldest
    EXPECT_EQ(capacityAfterRelease, (std::vector<int>{3, 1, 0}));
    world.Frames(1);
    for (const auto& go : objects) {
        EXPECT_FALSE(go) << "a flown object is destroyed";
    }
}

TEST_F(HoleTest, ReleasesAreAtMostATenthApartAndALoadLeavesWithinTheBudget) {
    HoleController& hole = world.Hole();
    const float budget = Setting::Instance->moneyMaxReleaseTime;
    for (int count : {4, 40}) {
        Collect(world, std::vector<std::string>(static_cast<std::size_t>(count), "TrafficCone"));
        world.PlaceHole({-10.0f, 0.0f, -12.0f});
        world.Frames(3);
        world.PlaceHole(world.LevelGrinder().transform().position());
        std::vector<double> times;
        std::size_t left = hole.collectedObjects.size();
        world.RunUntil(
            [&] {
                if (hole.collectedObjects.size() < left) {
                    times.push_back(world.engine.time());
                    left = hole.collectedObjects.size();
                }
                return left == 0;
            },
            budget + 3.0f);
        ASSERT_EQ(left, 0u) << count;
        const double expected = std::min(static_cast<double>(budget) / count, 0.1);
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], expected - 0.021) << count << " objects, release " << i;
        }
        EXPECT_LE(times.back() - times.front(), count * expected + 0.1) << count;
        world.Seconds(1.5f);  // the last flights land
    }
}

TEST_F(HoleTest, DeveloperShortcutsWorkOnlyWhenTurnedOn) {
    eng::Input& input = eng::Input::Get();
    auto press = [&](eng::Key key) {
        input.SetKey(eng::Key::Ctrl, true);
        input.SetKey(key, true);
        world.Frames(1);
        input.SetKey(key, false);
        input.SetKey(eng::Key::Ctrl, false);
        world.Frames(1);
    };
    Murn::DataManager::GameData->money = BigMoney(10, 0);
    HoleController::DevShortcuts = false;
    press(eng::Key::M);
    EXPECT_EQ(Murn::DataManager::GameData->money, BigMoney(10, 0));
    HoleController::DevShortcuts = true;
    press(eng::Key::M);
    EXPECT_EQ(Murn::DataManager::GameData->money, BigMoney(31, 0)) << "earns 1 + 2 x money";
    const int level = GameManager::CurrentLevel;
    press(eng::Key::S);
    HoleController::DevShortcuts = false;
    EXPECT_EQ(GameManager::CurrentLevel, level + 1);
    world.Seconds(0.5f);
    EXPECT_EQ(LevelManager::Instance()->lastLevel(), "Level2");
}

}  // namespace
