// The level key on the shipped first level: its pieces are swallowed by the hole, and the
// completion runs in a fixed order (the hole stops, the bridge rises, the hole goes back over the
// key spawn point and then over the bridge while it grows, the level is won, the key goes away),
// once, in 2.35 s of physics time. Also the next level's radius at the end of the list.
#include "gameplay/LevelKey.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/physics/Collider.h"
#include "framework/Extension.h"
#include "gameplay/BridgeController.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/HoleMovement.h"
#include "gameplay/LevelKeyPiece.h"
#include "gameplay/LevelKeySpawnPose.h"
#include "gameplay/NextLevelTargetPos.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gameplaytest::GameWorld;

// The expected radius is startRadius times the second number of one size entry, picked by
// currentLevel modulo levelCount: after level 1 of 3 it is entry 1, 2 * 3 = 6; after level 3 of 3
// the remainder is 0, so 2 * 2 = 4.
TEST(NextLevelRadius, WrapsToTheFirstSceneAfterTheLastAndNeverReadsPastTheTable) {
    Setting setting;
    setting.startRadius = 2.0f;
    setting.levelMinMaxSizes = {{1.0f, 2.0f}, {1.0f, 3.0f}, {1.0f, 4.0f}};
    Setting* saved = Setting::Instance;
    // NextLevelRadius is static and reads its sizes through Setting::Instance, so the table is
    // swapped in there. The local Setting dies with this test, hence the saved pointer goes back
    // at the end; the checks are EXPECTs, which carry on after a failure and still reach that
    // line.
    Setting::Instance = &setting;
    struct Case {
        int currentLevel, levelCount;
        float radius;
    };
    // Level 4 of 5 shows the clamp: remainder 4 lies past the three sizes, so the last one gives 2
    // * 4 = 8, while level 5 of 5 still wraps to 4. A count of 0 must be caught before the modulo,
    // which would divide by zero.
    for (const Case c :
         {Case{1, 3, 6.0f}, Case{2, 3, 8.0f}, Case{3, 3, 4.0f}, Case{6, 3, 4.0f}, Case{7, 3, 6.0f},
          // A level list longer than the size table: the last size serves the rest.
          Case{4, 5, 8.0f}, Case{5, 5, 4.0f}, Case{3, 5, 8.0f},
          // No list at all: the first size.
          Case{1, 0, 4.0f}}) {
        EXPECT_FLOAT_EQ(LevelKey::NextLevelRadius(c.currentLevel, c.levelCount), c.radius)
            << c.currentLevel << " of " << c.levelCount;
    }
    setting.levelMinMaxSizes.clear();
    EXPECT_FLOAT_EQ(LevelKey::NextLevelRadius(3, 3), 2.0f) << "no sizes: the hole keeps the start radius";
    Setting::Instance = saved;
}

// Starts each test with a freshly spawned key. The accessors search the engine on each call and
// cache nothing, so Key() turns null once the key is destroyed and the others follow a level
// change.
class LevelKeyTest : public ::testing::Test {
protected:
    GameWorld world;
    void SetUp() override {
        world.ClearLevel();
        LevelManager::Instance()->SpawnKey();
        world.Frames(1);
    }
    LevelKey* Key() const { return world.engine.FindObjectOfType<LevelKey>(); }
    glm::vec3 SpawnPoint() const {
        return world.engine.FindObjectOfType<LevelKeySpawnPose>()->transform().position();
    }
    glm::vec3 Target() const {
        return world.engine.FindObjectOfType<NextLevelTargetPos>()->transform().position();
    }
    BridgeController& Bridge() const { return *world.engine.FindObjectOfType<BridgeController>(); }
    // The hole's live radius, which the trip tweens, and the saved record's.
    float Radius() const { return Murn::DataManager::LiveStats().radius; }
    float RecordRadius() const { return Murn::DataManager::GameData->currentStats.radius; }
    // Sinks every piece below the level, as the hole would.
    void SinkPieces() const {
        // Only moves the pieces. The key counts them while frames run, so a caller steps the world
        // at least once before asking isComplete().
        for (const auto& piece : Key()->levelKeyPieces) {
            piece->transform().SetPosition(SpawnPoint() + glm::vec3(0.0f, -4.0f, 0.0f));
        }
    }
};

TEST_F(LevelKeyTest, AppearsAtTheSpawnPointWithTheKeyArrowPointingAtIt) {
    ASSERT_NE(Key(), nullptr);
    EXPECT_EQ(Key()->levelKeyPieces.size(), 3u);
    EXPECT_TRUE(LevelManager::Instance()->levelKeySpawned);
    EXPECT_EQ(Key()->transform().position(), SpawnPoint());
    EXPECT_TRUE(GameplayHooks::IsActive(world.Hole().keyIndicator.Get()));
    EXPECT_EQ(Key()->transform().root(),
              world.engine.FindObjectOfType<LevelKeySpawnPose>()->transform().root())
        << "the key belongs to the level scene and goes with it";
}

// Here the hole does the work itself: it is put at ground height under the spawn point and physics
// does the rest, unlike the tests that sink the pieces by hand.
TEST_F(LevelKeyTest, TheHoleSwallowsThePiecesAndWinsTheLevel) {
    int successes = 0;
    GameManager::LevelSuccessEvent.Add(this, [&] { ++successes; });
    world.PlaceHole(Murn::Extension::ChangeY(SpawnPoint(), 0.0f));
    ASSERT_TRUE(world.RunUntil([&] { return successes > 0; }, 10.0f)) << "the pieces were not swallowed";
    // The key outlives the success event for a moment, so its absence is checked only after
    // further frames.
    world.Frames(2);
    EXPECT_EQ(Key(), nullptr) << "the key is destroyed after the success";
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(GameManager::CurrentLevel, 2);
    GameManager::LevelSuccessEvent.Remove(this);
}

// isUnderLevel latches: one frame at y = -3.5 sets it, and the return to 0.5 doesn't clear it.
// Without that, a piece bouncing back up could undo the count.
TEST_F(LevelKeyTest, APieceThatComesBackStaysCountedAsUnderTheLevel) {
    LevelKeyPiece* piece = Key()->levelKeyPieces.front().Get();
    piece->transform().SetPosition({0.0f, -3.5f, 0.0f});
    world.Frames(1);
    piece->transform().SetPosition({0.0f, 0.5f, 0.0f});
    world.Frames(1);
    EXPECT_TRUE(piece->isUnderLevel);
    EXPECT_FALSE(Key()->isComplete()) << "the other pieces still lie in the level";
}

// Watches the completion frame by frame and notes each step the first time it shows.
TEST_F(LevelKeyTest, CompletionRunsInOrderOnceAndTakesTwoPointThreeFiveSeconds) {
    HoleController& hole = world.Hole();
    // The hole starts away from the key spawn point; otherwise that step would be noted at once
    // and spoil the order.
    hole.transform().SetPosition({-6.0f, 0.0f, 4.0f});
    world.Frames(2);
    // A Ref instead of a raw pointer: the key is destroyed during the loop below, and Get() then
    // gives null, which ends the loop.
    const eng::Ref<eng::GameObject> key(Key()->gameObject());
    const float startRadius = Radius();
    // Taken before the completion, because the success moves CurrentLevel on and the same call
    // would then give a later level's radius.
    const float endRadius =
        LevelKey::NextLevelRadius(GameManager::CurrentLevel, LevelManager::Instance()->GetLevelCount());
    ASSERT_GT(endRadius, startRadius);

    std::vector<std::string> steps;
    // Conditions such as "stopped" hold for many frames; keeping only the first sighting leaves a
    // list in order of first appearance.
    auto note = [&](const std::string& step) {
        if (std::find(steps.begin(), steps.end(), step) == steps.end()) {
            steps.push_back(step);
        }
    };
    double successAt = -1.0;
    int successes = 0;
    bool successWithRadius = false;
    bool recordMoved = false;
    GameManager::LevelSuccessEvent.Add(this, [&] {
        ++successes;
        successAt = world.engine.fixedTime();
        note("success");
        // Radius and position are sampled inside the event, since the radius is already back at
        // the start value when the loop ends.
        successWithRadius = std::abs(Radius() - endRadius) < 1e-4f &&
                            glm::distance(hole.transform().position(), Target()) < 1e-3f;
    });
    SinkPieces();
    world.Frames(1);
    ASSERT_TRUE(Key()->isComplete());
    const double startAt = world.engine.fixedTime();
    const auto& piece = Bridge().bridgePieces.front();
    const float sunk = piece->transform().localPosition().y;

    const glm::vec3 spawn = Murn::Extension::ChangeY(SpawnPoint(), 0.0f);
    // The steps are polled before each frame, so two that show up in the same frame are noted in
    // the order of these ifs; "success" comes from the event during Frames(1). The frame cap ends
    // a stuck completion, which then fails on its missing steps.
    for (int frame = 0; frame < 240 && key.Get(); ++frame) {
        if (!hole.holeMovement->isActive)
            note("stopped");
        if (piece->transform().localPosition().y > sunk + 0.01f)
            note("bridge rising");
        if (glm::distance(hole.transform().position(), spawn) < 1e-3f)
            note("over the key spawn point");
        if (Radius() > startRadius + 1e-4f)
            note("growing");
        // Counts only before the success, as the save that follows it may write the record.
        recordMoved = recordMoved || (successes == 0 && RecordRadius() != startRadius);
        // Called on every pass: a restart would show as a late success or a second one.
        Key()->CompleteLevel(); // a second start does nothing
        world.Frames(1);
    }
    if (!key.Get())
        note("key destroyed");
    GameManager::LevelSuccessEvent.Remove(this);

    EXPECT_EQ(steps, (std::vector<std::string>{"stopped", "bridge rising", "over the key spawn point",
                                               "growing", "success", "key destroyed"}));
    EXPECT_EQ(successes, 1);
    // With 2.35 s expected, anything from 2.329 to 2.371 s passes.
    EXPECT_NEAR(successAt - startAt, LevelKey::kBackToSpawnTime + LevelKey::kPauseTime + LevelKey::kTripTime,
                0.021);
    EXPECT_TRUE(successWithRadius) << "the success comes with the hole grown and at the next level's spot";
    EXPECT_FLOAT_EQ(Radius(), Setting::Instance->startRadius)
        << "the won level's bookkeeping resets the radius";
    EXPECT_FALSE(recordMoved)
        << "the trip grows the live radius; the record is written only at the level's save";
    EXPECT_FLOAT_EQ(RecordRadius(), Setting::Instance->startRadius)
        << "the level's save wrote the live state";
    std::vector<eng::Collider*> colliders;
    hole.parent->gameObject()->GetComponentsInChildren<eng::Collider>(colliders, true);
    // none_of holds for an empty list, so the check below would pass without testing a single
    // collider.
    ASSERT_FALSE(colliders.empty());
    EXPECT_TRUE(std::none_of(colliders.begin(), colliders.end(), [](eng::Collider* c) {
        return c->enabled();
    })) << "nothing falls into or blocks the hole on its trip";
}

TEST_F(LevelKeyTest, AfterTheTripTheNextLevelComesAndItsHoleEatsAgain) {
    int successes = 0;
    GameManager::LevelSuccessEvent.Add(this, [&] { ++successes; });
    SinkPieces();
    ASSERT_TRUE(world.RunUntil([&] { return successes > 0; }, 5.0f));
    GameManager::LevelSuccessEvent.Remove(this);
    // The success alone doesn't change the scene: OnLevelEnd brings in Level2, and OnLevelStart
    // then sets it going.
    GameManager::OnLevelEnd();
    world.Frames(5);
    EXPECT_EQ(LevelManager::Instance()->lastLevel(), "Level2");
    EXPECT_EQ(Key(), nullptr);
    GameManager::OnLevelStart();
    world.Frames(2);
    // A reference to the live list, which shrinks as things are eaten; the size is therefore
    // copied before the hole is placed under the first entry.
    auto& left = LevelManager::Instance()->levelEatables;
    const std::size_t before = left.size();
    ASSERT_GT(before, 0u);
    world.PlaceHole(Murn::Extension::ChangeY(left.front()->transform().position(), 0.0f));
    world.Seconds(3.0f);
    EXPECT_LT(left.size(), before) << "the new hole has its colliders back";
    EXPECT_TRUE(world.Hole().holeMovement->isActive);
}

} // namespace
