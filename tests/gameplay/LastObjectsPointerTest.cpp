// The pointer to the last objects of a level, on the shipped hole: it waits until more than nine
// tenths of the level is gone, then leads to the nearest object the hole can swallow (the
// nearest of any size when none fits), follows the list as objects go, and leaves the field to
// the key's arrow once the key is out.
#include "gameplay/LastObjectsPointer.h"

#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/PlayerIndicator.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"

#include <gtest/gtest.h>

namespace {

class LastObjectsPointerTest : public ::testing::Test {
protected:
    gameplaytest::GameWorld world;
    LastObjectsPointer* pointer = nullptr;
    PlayerIndicator* arrow = nullptr;

    void SetUp() override {
        world.ClearLevel();
        world.PlaceHole({0.0f, 0.0f, 0.0f});
        pointer = world.Hole().gameObject()->GetComponent<LastObjectsPointer>();
        ASSERT_NE(pointer, nullptr) << "the shipped hole carries the pointer";
        arrow = pointer->indicator ? pointer->indicator->GetComponent<PlayerIndicator>() : nullptr;
        ASSERT_NE(arrow, nullptr);
    }
    eng::GameObject* Object(const char* kind, float x, float z) {
        eng::GameObject* go = world.Spawn(kind, {x, 0.0f, z});
        world.Enlist(go);
        go->GetComponent<Eatable>()->SetChangeDistance(); // as the hole's radius event at load
        return go;
    }
    // The level as if `total` objects had been in it at load.
    static void LevelOf(int total) { LevelManager::Instance()->levelEatableCount = total; }
    eng::Transform* Pointed() const { return arrow->IsActive() ? arrow->targetTransform.Get() : nullptr; }
};

TEST_F(LastObjectsPointerTest, WaitsForNineTenthsThenLeadsToTheNearestSwallowableObject) {
    eng::GameObject* farCone = Object("TrafficCone", 12.0f, 0.0f);
    eng::GameObject* nearCone = Object("TrafficCone", 0.0f, -8.0f);
    eng::GameObject* nearBus = Object("Bus", 3.0f, 0.0f); // nearer still, but too big for a new hole
    LevelOf(20);                                          // 3 of 20 left: 85 % gone
    world.Seconds(0.5f);
    EXPECT_EQ(Pointed(), nullptr);

    LevelOf(40); // 3 of 40 left: past nine tenths
    world.Seconds(0.5f);
    EXPECT_EQ(Pointed(), &nearCone->transform());
    EXPECT_EQ(pointer->target(), nearCone);

    nearCone->SetActive(false);
    world.Seconds(0.5f);
    EXPECT_EQ(Pointed(), &farCone->transform());

    farCone->SetActive(false);
    world.Seconds(0.5f);
    EXPECT_EQ(Pointed(), &nearBus->transform()) << "with nothing that fits, the nearest of any size";
}

TEST_F(LastObjectsPointerTest, TheKeyTakesOverAndAnEmptyListShowsNothing) {
    Object("TrafficCone", 5.0f, 0.0f);
    LevelOf(40);
    world.Seconds(0.5f);
    ASSERT_TRUE(arrow->IsActive());

    LevelManager::Instance()->levelKeySpawned = true;
    world.Seconds(0.5f);
    EXPECT_FALSE(arrow->IsActive());
    EXPECT_EQ(pointer->target(), nullptr);

    LevelManager::Instance()->levelKeySpawned = false;
    LevelManager::Instance()->levelEatables.clear();
    world.Seconds(0.5f);
    EXPECT_FALSE(arrow->IsActive());
}

} // namespace
