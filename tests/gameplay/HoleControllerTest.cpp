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
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleController.h"
#include "gameplay/HoleMovement.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"

namespace {

using gameplaytest::GameWorld;

// A plain round-half-up would fail here at 0.5, 2.5 and 4.5, giving 1, 3 and 5 where the even
// neighbours are 0, 2 and 4. The values at .51 and .49 show that only exact halves get this
// treatment.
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
    // The default argument starts the level, so the hole can move and release in these tests.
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
    // The first two rungs and the last one cover both ends of the ladder. The expected value is
    // cut to a whole number by the cast, not rounded.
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
    // currentCapacity still equals capacity here, so only the booster can make the answer change.
    EXPECT_FALSE(hole.IsCapacityFull());
    BoosterState::CapacityBuffActive = nullptr;

    // A full hole closes its doors, shows its sign and refuses new objects.
    world.Frames(2);
    EXPECT_TRUE(hole.isClosed());
    EXPECT_TRUE(hole.fullParent->activeSelf());
    // Only the number is changed. The doors and the sign follow it during the next frames, which
    // is why frames run before each check of them.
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
    // The second case pushes the stick a tenth of the way and still expects the full speed, so the
    // stick gives a direction and not a strength.
    for (const Case c : {Case{{1.0f, 0.0f}, false, 1.0f}, Case{{0.1f, 0.0f}, false, 1.0f}, Case{{0.0f, -1.0f}, false, 1.0f},
                         Case{{1.0f, 0.0f}, true, 1.5f}}) {
        world.PlaceHole({-10.0f, 0.0f, -12.0f});
        hole.currentCapacity = c.full ? hole.capacity : 0;
        world.Frames(2);
        // The start is read after the teleport and two frames, so the jump itself is not counted
        // as movement.
        const glm::vec3 before = hole.transform().position();
        stick->SetOverride(c.stick);
        world.Seconds(1.0f);
        stick->SetOverride(glm::vec2(0.0f));
        world.Frames(2);
        const glm::vec3 moved = hole.transform().position() - before;
        // One second of driving makes the distance equal to the speed. The tolerance is a tenth of
        // the base speed, while the full and the normal case lie half of it apart, so they cannot
        // be confused.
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
    // The comparison is exact: after half a second, or 30 frames, of full deflection even a tiny
    // drift would fail.
    EXPECT_EQ(hole.transform().position(), before);
}

// Objects hidden in the hole as if collected, oldest first.
std::vector<eng::Ref<eng::GameObject>> Collect(GameWorld& world, const std::vector<std::string>& kinds) {
    HoleController& hole = world.Hole();
    std::vector<eng::Ref<eng::GameObject>> objects;
    for (const auto& kind : kinds) {
        // The object is spawned far below the ground and switched off at once, and no frame runs
        // in this function, so it never takes part in the level.
        eng::GameObject* go = world.Spawn(kind, glm::vec3(0.0f, -20.0f, 0.0f));
        go->SetActive(false);
        hole.collectedObjects.emplace_back(go);
        // This does the bookkeeping by hand, without the object falling in. The list and the used
        // capacity must change together, because a release gives back the size of the object it
        // removes.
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
    // The listener writes to the local vector made, so it has to be removed under the same key
    // before this test returns.
    GameplayHooks::MoneyCreatedEvent.Add(this, [&made](const BigMoney& m) { made.push_back(m); });
    std::vector<int> capacityAfterRelease;
    // Moving the hole onto the grinder is what starts the release.
    world.PlaceHole(world.LevelGrinder().transform().position());
    std::size_t released = 0;
    world.RunUntil(
        [&] {
            // The condition runs before each frame and notices a release when the list has shrunk
            // by more than was counted. After the first one, 2 + 0 is less than 3, so the capacity
            // is noted. The next check sees 2 + 1 and waits for another.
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
    // Starting from 4, the Mailbox gives back 1, the Kiosk 2 and the TrafficCone 1, which leaves
    // 3, 1 and 0.
    EXPECT_EQ(capacityAfterRelease, (std::vector<int>{3, 1, 0}));
    // Destruction takes effect in a frame, so one more runs before the references are tested for
    // being empty.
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
        // On the second round the hole still stands at the grinder from the first. No frame runs
        // between Collect and this move, so nothing can leave before the timing starts.
        world.PlaceHole({-10.0f, 0.0f, -12.0f});
        world.Frames(3);
        world.PlaceHole(world.LevelGrinder().transform().position());
        std::vector<double> times;
        std::size_t left = hole.collectedObjects.size();
        world.RunUntil(
            [&] {
                // Time is noted once for each frame in which the list shrank, so objects that left
                // together would share one entry.
                if (hole.collectedObjects.size() < left) {
                    times.push_back(world.engine.time());
                    left = hole.collectedObjects.size();
                }
                return left == 0;
            },
            budget + 3.0f);
        ASSERT_EQ(left, 0u) << count;
        // The gap is the budget shared among the objects, but at most 0.1 s. Four objects reach
        // that cap with a budget of 0.4 s or more, while forty would need 4 s, so a smaller budget
        // packs them closer.
        const double expected = std::min(static_cast<double>(budget) / count, 0.1);
        for (std::size_t i = 1; i < times.size(); ++i) {
            // Releases can only fall on frames, so a gap may look shorter by up to one frame. The
            // allowance of 0.021 s is slightly more than the 1/60 s a frame lasts.
            EXPECT_GE(times[i] - times[i - 1], expected - 0.021) << count << " objects, release " << i;
        }
        // There is one gap fewer than there are objects, so this bound leaves a whole gap plus 0.1
        // s to spare.
        EXPECT_LE(times.back() - times.front(), count * expected + 0.1) << count;
        world.Seconds(1.5f);  // the last flights land
    }
}

TEST_F(HoleTest, DeveloperShortcutsWorkOnlyWhenTurnedOn) {
    eng::Input& input = eng::Input::Get();
    // The keys are held for one frame and then released for another, so the next call is seen as a
    // new press.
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
    // With 10 in hand the shortcut earns 1 + 2 x 10 = 21, which makes 31.
    EXPECT_EQ(Murn::DataManager::GameData->money, BigMoney(31, 0)) << "earns 1 + 2 x money";
    const int level = GameManager::CurrentLevel;
    press(eng::Key::S);
    // The flag is static and would stay on for later tests, so it is cleared before the checks.
    HoleController::DevShortcuts = false;
    EXPECT_EQ(GameManager::CurrentLevel, level + 1);
    // The level number has already moved on by now; these frames give the level itself time to
    // load.
    world.Seconds(0.5f);
    EXPECT_EQ(LevelManager::Instance()->lastLevel(), "Level2");
}

}  // namespace
