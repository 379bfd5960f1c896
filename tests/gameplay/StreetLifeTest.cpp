// Street life in the real level: a spawner's stream (its timing, and the refill after an
// object is eaten), walkers and cars moving along their paths and stopping when the hole
// reaches them, cars keeping their distance and a car spawner that waits for a clear spot, and
// the hole that eats a stream of spawned people: it still empties at the grinder, while the
// level's progress does not count them.
#include "core/EventManager.h"
#include "core/Setting.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/CarMovement.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleController.h"
#include "gameplay/Human.h"
#include "gameplay/PhysicsLayerNames.h"
#include "gameplay/Spawner.h"
#include "geometry/PathCreator.h"
#include "geometry/PathPositioner.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using gameplaytest::GameWorld;
using Murn::PathCreation::PathCreator;
using Murn::PathCreation::PathPositioner;

// The level without its own objects and streams: only what a test makes moves.
class StreetTest : public ::testing::Test {
protected:
    GameWorld world;
    void SetUp() override {
        for (Spawner* s : world.engine.FindObjectsOfType<Spawner>()) {
            s->gameObject()->SetActive(false);
        }
        world.ClearLevel();
        world.PlaceHole({-10.0f, 0.0f, -12.0f});
        world.Frames(2);
    }
    PathCreator* MakePath(const std::vector<glm::vec3>& anchors) {
        eng::GameObject* go = world.engine.CreateGameObject("TestPath");
        auto* path = go->AddComponent<PathCreator>();
        path->anchors = anchors;
        return path;
    }
    Spawner* MakeSpawner(PathCreator* path, const glm::vec3& at, float spawnTime, int maxCount) {
        eng::GameObject* go = world.engine.CreateGameObject("TestSpawner");
        go->transform().SetPosition(at);
        auto* spawner = go->AddComponent<Spawner>();
        spawner->prefab = &world.library.GetTemplate("Walker");
        spawner->spawnTime = spawnTime;
        spawner->maxSpawnCount = maxCount;
        spawner->pathCreator = path;
        return spawner;
    }
};

TEST_F(StreetTest, ASpawnerFillsUpEverySpawnTimeAndRefillsTheFrameAfterAnEat) {
    PathCreator* path = MakePath({{20, 0, 30}, {30, 0, 30}});
    Spawner* spawner = MakeSpawner(path, {25, 0, 31}, 2.0f, 3);
    const double start = world.engine.time();
    std::vector<double> spawnedAt;
    world.RunUntil(
        [&] {
            if (spawner->spawnedObjects.size() > spawnedAt.size()) {
                spawnedAt.push_back(world.engine.time() - start);
            }
            return false;
        },
        9.0f);
    ASSERT_EQ(spawnedAt.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // A restart drops the frame's overshoot: each period is rounded up to whole frames.
        EXPECT_NEAR(spawnedAt[i], 2.0 * static_cast<double>(i + 1),
                    1.5 * static_cast<double>(i + 1) * static_cast<double>(GameWorld::kFrame))
            << i;
    }
    // On the path, at the point nearest to the spawner (5 along), and watching its height.
    eng::GameObject* first = spawner->spawnedObjects.front().Get();
    ASSERT_NE(first, nullptr);
    const auto* positioner = first->GetComponent<PathPositioner>();
    ASSERT_NE(positioner, nullptr);
    EXPECT_EQ(positioner->pathCreator.Get(), path);
    EXPECT_TRUE(first->GetComponent<Eatable>()->isActive());
    EXPECT_NEAR(first->transform().position().z, 30.0f, 1e-3f);

    // Full: the timer stays done and the next one comes the first frame after an eat.
    EXPECT_TRUE(spawner->timer().Done());
    EventManager::OnHoleEatObject(first);
    EXPECT_EQ(spawner->spawnedObjects.size(), 2u);
    world.Frames(1);
    EXPECT_EQ(spawner->spawnedObjects.size(), 3u);
    EXPECT_EQ(spawner->spawnedObjects.back().Get()->transform().parent(), nullptr);
    EXPECT_EQ(spawner->spawnedObjects.back().Get()->scene(), spawner->gameObject()->scene());
}

TEST_F(StreetTest, WalkersLoopAlongTheirPathAndCarsDriveUntilTheHoleTouchesThem) {
    // 100 long: a walker at 99.9 wraps past the end.
    PathCreator* path = MakePath({{20, 0, 20}, {20, 0, 120}});
    eng::GameObject* walker = world.Spawn("Walker", {20, 0, 20});
    auto* positioner = walker->GetComponent<PathPositioner>();
    ASSERT_NE(positioner, nullptr);
    positioner->pathCreator = path;
    positioner->distance = 99.9f;
    const float step = Setting::Instance->humanSpeed * world.engine.fixedDeltaTime;
    world.engine.Frame(world.engine.fixedDeltaTime);
    EXPECT_NEAR(positioner->distance, std::fmod(99.9f + step, 100.0f), 1e-3f);
    EXPECT_NEAR(walker->transform().position().z, 20.0f + positioner->distance, 1e-2f);
    eng::Animator& animator = *walker->GetComponent<Human>()->animator;
    EXPECT_EQ(animator.CurrentState(), "Walking (2)");
    world.engine.Frame(world.engine.fixedDeltaTime);
    EXPECT_GT(animator.StateTime(), 0.0f) << "asked for at every step, the walk carries on";
    // States found by name once are found again when the list is rearranged.
    std::reverse(animator.states.begin(), animator.states.end());
    walker->GetComponent<Human>()->SetAnimator(Human::AnimState::Fall);
    EXPECT_EQ(animator.CurrentState(), "Falling");
    std::reverse(animator.states.begin(), animator.states.end());

    // A car driving straight at the hole stops where the hole's trigger touches it.
    PathCreator* road = MakePath({{-20, 0, -12}, {0, 0, -12}});
    eng::GameObject* car = world.Spawn("Driver", {-20, 0, -12});
    auto* carPositioner = car->GetComponent<PathPositioner>();
    ASSERT_NE(carPositioner, nullptr);
    carPositioner->pathCreator = road;
    EXPECT_TRUE(car->GetComponent<eng::Rigidbody>()->isKinematic());
    ASSERT_TRUE(world.RunUntil([&] { return car->GetComponent<CarMovement>() == nullptr; }, 4.0f));
    const glm::vec3 stoppedAt = car->transform().position();
    EXPECT_LT(stoppedAt.x, -10.0f);
    EXPECT_TRUE(car->GetComponent<eng::Rigidbody>()->useGravity());
    world.Seconds(0.5f);
    // Too big for the new hole: it is never woken, so it stays put.
    EXPECT_NEAR(glm::length(car->transform().position() - stoppedAt), 0.0f, 1e-3f);
}

TEST_F(StreetTest, AHoleFullOfSpawnedPeopleEmptiesAtTheGrinderAndTheLevelProgressIgnoresThem) {
    HoleController& hole = world.Hole();
    LevelManager* levels = LevelManager::Instance();
    // Two objects of the level left, far away; eating spawned people must not move the bar.
    world.Enlist(world.Spawn("Bench", {25, 0, 25}));
    world.Enlist(world.Spawn("Bench", {27, 0, 25}));
    const std::size_t remaining = levels->levelEatables.size();
    const int total = levels->levelEatableCount;
    std::vector<float> progress;
    GameplayHooks::UpdateProgressBar = [&progress](float p) { progress.push_back(p); };
    // A stream of people walking through the hole.
    PathCreator* path = MakePath({{-16, 0, -12}, {-4, 0, -12}});
    Spawner* spawner = MakeSpawner(path, {-16, 0, -12}, 0.4f, 3);
    int eaten = 0;
    EventManager::HoleEatObjectEvent.Add(this, [&eaten](eng::GameObject*) { ++eaten; });
    ASSERT_TRUE(world.RunUntil([&] { return hole.IsCapacityFull(); }, 60.0f)) << "eaten " << eaten;
    EXPECT_GE(hole.currentCapacity, hole.capacity);
    spawner->gameObject()->SetActive(false);
    world.Seconds(1.0f); // the last ones reach the bottom
    ASSERT_FALSE(hole.collectedObjects.empty());
    EXPECT_EQ(levels->levelEatables.size(), remaining);
    EXPECT_EQ(levels->levelEatableCount, total);
    EXPECT_FALSE(levels->levelKeySpawned);

    world.PlaceHole(world.LevelGrinder().transform().position());
    EXPECT_TRUE(
        world.RunUntil([&] { return hole.collectedObjects.empty() && hole.currentCapacity == 0; }, 10.0f))
        << "capacity " << hole.currentCapacity << " with " << hole.collectedObjects.size() << " collected";
    EXPECT_FALSE(hole.IsCapacityFull());
    EventManager::HoleEatObjectEvent.Remove(this);
    EXPECT_GE(eaten, hole.capacity);
    EXPECT_EQ(levels->levelEatables.size(), remaining);
    ASSERT_FALSE(progress.empty());
    for (float p : progress) {
        EXPECT_EQ(p, 0.0f);
    }
}

// Cars on one loop behind a car that the hole stopped on the road: they brake and queue behind
// it instead of driving into it (or into each other), and drive on once it is gone.
TEST_F(StreetTest, CarsOnOneLoopQueueBehindAStoppedCarAndDriveOnWhenItIsGone) {
    // A square loop 30 on a side, far from the hole.
    PathCreator* loop = MakePath({{10, 0, 10}, {40, 0, 10}, {40, 0, 40}, {10, 0, 40}});
    loop->closed = true;
    loop->NotifyPathModified();
    const float length = loop->path().length;
    std::vector<eng::GameObject*> cars;
    for (const float d : {0.0f, 7.0f, 30.0f}) {
        eng::GameObject* car = world.Spawn("Driver", {10, 0, 10});
        auto* positioner = car->GetComponent<PathPositioner>();
        positioner->pathCreator = loop;
        positioner->distance = d;
        positioner->SnapPosition();
        cars.push_back(car);
    }
    // In the way: the third car, stopped on the road as the hole stops a car it touches.
    eng::GameObject* blocker = cars.back();
    cars.pop_back();
    eng::Engine::Current()->Destroy(blocker->GetComponent<CarMovement>());
    world.Frames(1);
    const float carLength = 3.2f; // the Driver's box, scaled
    auto along = [&](const eng::GameObject* car) { return car->GetComponent<PathPositioner>()->distance; };
    float closest = length, closestToBlocker = 1e9f;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.Frames(1);
        const float gap = std::fmod(along(cars[1]) - along(cars[0]) + length, length);
        closest = std::min({closest, gap, length - gap});
        if (blocker) {
            for (const eng::GameObject* car : cars) {
                closestToBlocker = std::min(closestToBlocker, glm::length(car->transform().position() -
                                                                          blocker->transform().position()));
            }
        }
        if (frame == 40 * 60) {
            eng::Engine::Current()->Destroy(blocker);
            blocker = nullptr;
            world.Frames(1);
        }
    }
    EXPECT_GE(closest, carLength) << "two cars on the loop overlapped";
    EXPECT_GE(closestToBlocker, carLength) << "a car drove into the stopped one";
    // Queued, then on again: both drove well past where the blocker stood.
    for (const eng::GameObject* car : cars) {
        EXPECT_GT(car->GetComponent<CarMovement>()->speed(), 0.0f);
    }
}

TEST_F(StreetTest, ACarSpawnerWaitsWhileItsSpotIsTaken) {
    PathCreator* road = MakePath({{20, 0, 30}, {60, 0, 30}});
    Spawner* spawner = MakeSpawner(road, {20, 0, 30}, 0.5f, 3);
    spawner->prefab = &world.library.GetTemplate("Driver");
    spawner->clearRadius = 3.0f;
    eng::GameObject* parked = world.Spawn("Car", {21, 0, 30});
    world.Seconds(2.0f);
    EXPECT_TRUE(spawner->spawnedObjects.empty()) << "a car was dropped onto the parked one";
    eng::Engine::Current()->Destroy(parked);
    world.Seconds(1.0f);
    EXPECT_FALSE(spawner->spawnedObjects.empty());
}

// A spawner remembers what blocks its spot and does not ask the world again while that stands
// still; every way the blocker can stop blocking must still let the next car come, and a second
// blocker that stays keeps the spot taken.
TEST_F(StreetTest, ACarSpawnerComesOnceWhatBlockedItsSpotStopsBlockingIt) {
    struct Case {
        const char* name;
        std::function<void(eng::GameObject& parked)> clear;
    };
    const std::vector<Case> cases = {
        {"driven away",
         [](eng::GameObject& p) {
             p.transform().SetPosition({40, 0, 40});
         }},
        {"its parent moved",
         [](eng::GameObject& p) {
             eng::GameObject* holder = eng::Engine::Current()->CreateGameObject("Holder");
             p.transform().SetParent(&holder->transform(), true);
             holder->transform().SetPosition({0, 0, 15});
         }},
        {"collider moved up",
         [](eng::GameObject& p) {
             p.GetComponent<eng::BoxCollider>()->SetCenter({0, 20, 0});
         }},
        {"collider off", [](eng::GameObject& p) { p.GetComponent<eng::BoxCollider>()->SetEnabled(false); }},
        {"made a trigger",
         [](eng::GameObject& p) { p.GetComponent<eng::BoxCollider>()->SetIsTrigger(true); }},
        {"switched off", [](eng::GameObject& p) { p.SetActive(false); }},
        {"another layer", [](eng::GameObject& p) { p.SetLayer(PhysicsLayerNames::Wall()); }},
        {"destroyed", [](eng::GameObject& p) { eng::Engine::Current()->Destroy(&p); }},
    };
    float x = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 12.0f; // each case on its own stretch, away from the cars of the last
        PathCreator* road = MakePath({{x, 0, -30}, {x, 0, -80}});
        Spawner* spawner = MakeSpawner(road, {x, 0, -30}, 0.2f, 1);
        spawner->prefab = &world.library.GetTemplate("Driver");
        spawner->clearRadius = 3.0f;
        eng::GameObject* parked = world.Spawn("Car", {x + 1.0f, 0, -30});
        parked->GetComponent<eng::Rigidbody>()->SetIsKinematic(true);
        world.Seconds(0.6f);
        ASSERT_TRUE(spawner->spawnedObjects.empty()) << "a car was dropped onto the parked one";
        c.clear(*parked);
        world.Seconds(0.3f);
        EXPECT_EQ(spawner->spawnedObjects.size(), 1u);
        spawner->gameObject()->SetActive(false);
    }
    // Two parked cars: the one that leaves does not free a spot the other still takes.
    PathCreator* road = MakePath({{-40, 0, -30}, {-40, 0, -80}});
    Spawner* spawner = MakeSpawner(road, {-40, 0, -30}, 0.2f, 1);
    spawner->prefab = &world.library.GetTemplate("Driver");
    spawner->clearRadius = 3.0f;
    eng::GameObject* leaving = world.Spawn("Car", {-39, 0, -30});
    eng::GameObject* staying = world.Spawn("Car", {-41, 0, -31});
    for (eng::GameObject* car : {leaving, staying}) {
        car->GetComponent<eng::Rigidbody>()->SetIsKinematic(true);
    }
    world.Seconds(0.6f);
    leaving->transform().SetPosition({-60, 0, 40});
    world.Seconds(0.6f);
    EXPECT_TRUE(spawner->spawnedObjects.empty()) << "the staying car still takes the spot";
    staying->transform().SetPosition({-60, 0, 60});
    world.Seconds(0.3f);
    EXPECT_EQ(spawner->spawnedObjects.size(), 1u);
}

} // namespace
