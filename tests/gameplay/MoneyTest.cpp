// The grinder's money: slot order, a full grid that still pays, payment after the frame with
// the sell ratio, and nothing touching freed objects when a level ends mid-flight.
#include "gameplay/Money.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/Setting.h"
#include "gameplay/BoosterState.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleController.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using gameplaytest::GameWorld;

// Fixture around one GameWorld per test. `made` keeps the objects from Make in creation order, so
// tests can name them by index; the pointers are borrowed, not owned.
class MoneyTest : public ::testing::Test {
protected:
    GameWorld world;
    std::vector<Money*> made;

    void SetUp() override {
        world.ClearLevel();
        world.PlaceHole({0.0f, 0.0f, -12.0f});
        world.Seconds(Setting::Instance->moneyTextTime + 0.1f); // past the hole's money-text hold-back
    }

    // Gives the grinder a small grid. The sizes are written before the component is switched off
    // and on, so that its disable and enable work runs with the new numbers.
    void Resize(int rows, int columns, int layers) {
        Grinder& g = world.LevelGrinder();
        g.rowLength = rows;
        g.columnLength = columns;
        g.maxHeight = layers;
        g.SetEnabled(false);
        g.SetEnabled(true);
    }

    // CreateMoney's result is not used here, so the new object is found by comparing the money
    // objects listed before and after the call. The first one missing from the earlier list is
    // recorded and returned; if there is none, the throw fails the test.
    Money& Make(BigMoney amount) {
        std::vector<Money*> before = world.engine.FindObjectsOfType<Money>();
        world.LevelGrinder().CreateMoney(amount);
        for (Money* m : world.engine.FindObjectsOfType<Money>()) {
            if (std::find(before.begin(), before.end(), m) == before.end()) {
                made.push_back(m);
                return *m;
            }
        }
        throw std::runtime_error("no money object was made");
    }

    // Drops a money object into the void, as the hole does.
    static void Swallow(Money& m) { m.transform().SetPosition(glm::vec3(0.0f, -6.0f, 0.0f)); }

    static BigMoney Balance() { return Murn::DataManager::GameData->money; }
};

// With 2 x 2 x 2 slots y runs fastest, then x, then the layer in z, so the fifth object opens
// layer 1 at (0, 0, 1). After made[1] falls, the next object takes (0, 1, 0) again and not the
// untouched (0, 1, 1).
TEST_F(MoneyTest, SlotsFillLayerByLayerAlongYAndAFreedSlotIsReusedFirst) {
    Resize(2, 2, 2);
    const std::vector<glm::ivec3> order{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}};
    for (const glm::ivec3& expected : order) {
        const Money& m = Make(BigMoney(1, 0));
        EXPECT_EQ(m.index, expected);
        EXPECT_TRUE(m.isConnectedToGrinder);
    }
    world.Seconds(1.0f); // the flights to the slots are over
    Swallow(*made[1]);
    world.Frames(1);
    EXPECT_EQ(Make(BigMoney(1, 0)).index, glm::ivec3(0, 1, 0));
}

// The grid has 2 * 2 * 1 = 4 slots, so made[4] and made[5] get none. All six still pay: 6 * 7 =
// 42.
TEST_F(MoneyTest, AFullGridStillMakesMoneyOnThePileAndEveryObjectPaysOnce) {
    Resize(2, 2, 1);
    for (int i = 0; i < 6; ++i) {
        Make(BigMoney(7, 0));
    }
    EXPECT_EQ(world.LevelGrinder().FindMoneyIndex(), Grinder::kNoSlot);
    EXPECT_FALSE(made[4]->isConnectedToGrinder);
    EXPECT_FALSE(made[5]->isConnectedToGrinder);
    EXPECT_GT(made[5]->transform().position().y, -1.0f);
    world.Seconds(1.5f);
    const BigMoney start = Balance();
    for (Money* m : made) {
        Swallow(*m);
    }
    world.Seconds(1.0f);
    EXPECT_EQ(Balance(), start + BigMoney(42, 0));
    // A second wait with the same expected balance shows that no object pays again later.
    world.Seconds(1.0f);
    EXPECT_EQ(Balance(), start + BigMoney(42, 0)) << "paid once only";
}

// The ratio is set after the object is made and before it falls, so 5 * 2 = 10 shows that it is
// not fixed at creation.
TEST_F(MoneyTest, MoneyIsEarnedTheFrameAfterItFallsAtTheSellRatioOfThatMoment) {
    Money& m = Make(BigMoney(5, 0));
    world.Seconds(1.0f);
    BoosterState::SellBuffRatio = [] { return 2.0f; };
    const BigMoney start = Balance();
    Swallow(m);
    world.Frames(1);
    EXPECT_FALSE(m.gameObject()->activeSelf()) << "back in its pool";
    EXPECT_EQ(Balance(), start) << "not before the next frame";
    EXPECT_TRUE(world.Hole().moneyUpdated);
    world.Frames(1);
    EXPECT_EQ(Balance(), start + BigMoney(10, 0));
    // The ratio is static and outlives this test's world; left set, it would carry over to later
    // tests.
    BoosterState::SellBuffRatio = nullptr;
}

TEST_F(MoneyTest, AMoneyObjectTakenBackMidFlightIsNotMovedByItsOldTween) {
    Money& m = Make(BigMoney(1, 0));
    world.Seconds(0.2f);
    PoolManager::Instance()->OnLevelComplete();
    ASSERT_FALSE(m.gameObject()->activeSelf());
    // Read after the object was taken back, so any later change of position can only come from
    // something still moving it.
    const glm::vec3 parked = m.transform().position();
    world.Seconds(1.0f);
    EXPECT_EQ(m.transform().position(), parked);
}

TEST_F(MoneyTest, ALevelChangeWithObjectsInFlightEndsQuietly) {
    HoleController& hole = world.Hole();
    for (int i = 0; i < 12; ++i) {
        eng::GameObject* go = world.Spawn(i % 2 ? "Crate" : "TrafficCone", glm::vec3(0.0f, -20.0f, 0.0f));
        go->SetActive(false);
        hole.collectedObjects.emplace_back(go);
    }
    // Puts the hole at the grinder with twelve inactive objects in its list, so that work is
    // pending when the level ends.
    world.PlaceHole(world.LevelGrinder().transform().position());
    world.Seconds(0.9f); // flights, money tweens and a money text under way
    GameManager::OnLevelSuccess();
    GameManager::OnLevelEnd();
    // Time runs on after the level change, giving leftover callbacks the chance to reach objects
    // of the old level.
    world.Seconds(3.0f);
    ASSERT_NE(world.engine.FindObjectOfType<HoleController>(), nullptr);
    EXPECT_EQ(LevelManager::Instance()->lastLevel(), "Level2");
    for (Money* m : world.engine.FindObjectsOfType<Money>()) {
        EXPECT_FALSE(m->gameObject()->activeInHierarchy());
    }
}

} // namespace
