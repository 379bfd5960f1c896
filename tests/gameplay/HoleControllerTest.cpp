// The hole's bookkeeping and movement: size rounding, capacity and fullness, the speed while
// full, the release into the grinder (newest first, paced, capacity given back), the capacity
// meter on its lip, money texts that merge instead of stacking, and houses that turn
// see-through while they stand between the camera and the hole.
#include "gameplay/HoleController.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "gameplay/BoosterState.h"
#include "gameplay/BuffManager.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Grinder.h"
#include "gameplay/HoleMovement.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/SeeThrough.h"
#include "levels/LevelManager.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/UIIngameMenuManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using gameplaytest::GameWorld;

TEST(HoleSize, LocalScaleXRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float scale;
        int size;
    };
    for (const Case c : {Case{0.4f, 0}, Case{0.5f, 0}, Case{0.51f, 1}, Case{1.0f, 1}, Case{1.5f, 2},
                         Case{2.5f, 2}, Case{2.51f, 3}, Case{3.49f, 3}, Case{3.5f, 4}, Case{4.5f, 4}}) {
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
    for (int index : {0, 1, static_cast<int>(ladder.size()) - 1}) {
        Murn::DataManager::LiveStats().capacityIndex = index;
        EventManager::OnHoleCapacityUpgrade();
        EXPECT_EQ(hole.capacity, static_cast<int>(ladder[static_cast<std::size_t>(index)].upgradedValue))
            << index;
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
    for (const Case c : {Case{{1.0f, 0.0f}, false, 1.0f}, Case{{0.1f, 0.0f}, false, 1.0f},
                         Case{{0.0f, -1.0f}, false, 1.0f}, Case{{1.0f, 0.0f}, true, 1.5f}}) {
        world.PlaceHole({-10.0f, 0.0f, -12.0f});
        hole.currentCapacity = c.full ? hole.capacity : 0;
        world.Frames(2);
        const glm::vec3 before = hole.transform().position();
        stick->SetOverride(c.stick);
        world.Seconds(1.0f);
        stick->SetOverride(glm::vec2(0.0f));
        world.Frames(2);
        const glm::vec3 moved = hole.transform().position() - before;
        EXPECT_NEAR(glm::length(moved), speed * c.factor, 0.1f * speed)
            << c.stick.x << "," << c.stick.y << " full " << c.full;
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
    Murn::DataManager::LiveStats().radius = 5.0f;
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

// Rungs bought and a size booster that comes and goes while the hole is pressed into the houses
// change the hole's size again and again; none of those changes may let it creep a little deeper
// each time, or a long enough game walks it through the row.
TEST_F(HoleTest, SizeChangesAgainstAWallNeverWalkTheHoleIntoIt) {
    HoleController& hole = world.Hole();
    eng::Joystick* stick = eng::Joystick::Current();
    ASSERT_NE(stick, nullptr);
    constexpr float kInnerFace = 34.0f; // the north row of level 1, as above
    auto setRadius = [](float radius) {
        Murn::DataManager::GameData->currentStats.radius = radius;
        EventManager::OnHoleRadiusUpgrade();
    };
    setRadius(5.0f);
    world.PlaceHole({3.0f, 0.0f, kInnerFace - 5.2f});
    world.Frames(2);
    stick->SetOverride(glm::vec2(0.0f, 1.0f));
    world.Seconds(1.0f);
    const float touching = hole.transform().position().z;
    float deepest = touching;
    // Pushing into the houses at a shallow slant, left and right in turn: each step would go a
    // little deeper while it slides along them.
    auto push = [&](float seconds, float side) {
        stick->SetOverride(glm::vec2(side, 0.1f));
        for (int i = 0; i < static_cast<int>(seconds / GameWorld::kFrame); ++i) {
            world.Frames(1);
            deepest = std::max(deepest, hole.transform().position().z);
        }
    };
    BuffManager& buffs = *BuffManager::Instance();
    float side = 1.0f;
    for (const float rung : {5.0f, 5.3f, 5.7f, 6.2f, 6.6f, 7.3f}) {
        SCOPED_TRACE(rung);
        setRadius(rung);
        for (int cycle = 0; cycle < 4; ++cycle) {
            side = -side;
            buffs.ActiveSizeBuff(5.0f);
            push(0.5f, side);
            buffs.Tick(6.0f); // the booster ends: the hole shrinks back
            ASSERT_FALSE(buffs.sizeBuffActive);
            push(0.5f, side);
        }
    }
    stick->SetOverride(std::nullopt);
    // Before, each change of size let it creep a step deeper: about 1 m over these 24 boosters.
    EXPECT_LT(deepest, touching + 0.15f) << "no deeper into the houses than where it first stood";
}

// Once the level has failed or been won, the hole takes, eats and earns nothing more until the
// next level's hole: not an object already sinking into it, not one that rolls in later, not
// money that falls in. Money swallowed before the end is still earned, at the end.
TEST(HoleLevelOver, AfterFailureOrSuccessNothingMoreIsEatenOrEarned) {
    struct Case {
        const char* name;
        void (*end)();
    };
    const Case cases[] = {{"failure", [] { GameManager::OnLevelFail(); }},
                          {"success", [] { GameManager::OnLevelSuccess(); }}};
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
        ASSERT_TRUE(world.RunUntil([&] { return sinking->transform().position().y < -0.5f; }, 5.0f))
            << "it tipped in";
        ASSERT_EQ(eaten, 0) << "not yet deep enough to count";

        hole.MoneyAdded(BigMoney(7, 0)); // swallowed just before the end, not yet shown
        const BigMoney before = Murn::DataManager::GameData->money;
        const int capacity = hole.currentCapacity;
        c.end();
        EXPECT_EQ(Murn::DataManager::GameData->money, before + BigMoney(7, 0))
            << "what was swallowed is earned";
        EXPECT_TRUE(hole.levelOver());

        eng::GameObject* later = enlist(at + glm::vec3(0.3f, 0.0f, 0.0f));
        EventManager::OnHoleRadiusUpgrade(); // it learns the hole's radius: only the level's end keeps it out
        hole.MoneyAdded(BigMoney(5, 0));
        world.Seconds(3.0f);
        EXPECT_EQ(eaten, 0);
        EXPECT_EQ(hole.currentCapacity, capacity);
        EXPECT_TRUE(hole.collectedObjects.empty());
        EXPECT_EQ(Murn::DataManager::GameData->money, before + BigMoney(7, 0))
            << "nothing earned after the end";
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
    // A handle, not the address: the new level's hole may well be built where the old one was.
    const eng::Ref<HoleController> stranded(&world.Hole());
    world.PlaceHole({0.0f, 0.0f, 45.0f}); // beyond the north row of houses
    world.Frames(2);
    UIIngameMenuManager::Instance()->Restart();
    ASSERT_TRUE(world.RunUntil(
        [&stranded] {
            const HoleController* hole = eng::Engine::Current()->FindObjectOfType<HoleController>();
            return hole && !stranded;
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
        world.Seconds(1.5f); // the last flights land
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

// Active money texts (the full sign's label is a floating text too, but not a "+" one).
std::vector<FloatingText*> MoneyTexts(eng::Engine& engine) {
    std::vector<FloatingText*> texts;
    for (FloatingText* t : engine.FindObjectsOfType<FloatingText>()) {
        if (!t->text.empty() && t->text.front() == '+') {
            texts.push_back(t);
        }
    }
    return texts;
}

TEST_F(HoleTest, MoneyPaidSoonAfterTheLastTextJoinsItAndLaterMoneyGetsATextOfItsOwn) {
    HoleController& hole = world.Hole();
    world.Seconds(Setting::Instance->moneyTextTime); // the first text waits that long after the level starts
    const BigMoney before = Murn::DataManager::GameData->money;
    hole.MoneyAdded(BigMoney(10, 0));
    world.Frames(2);
    ASSERT_EQ(MoneyTexts(world.engine).size(), 1u);
    FloatingText* first = MoneyTexts(world.engine).front();
    EXPECT_EQ(first->text, "+10");
    world.Seconds(0.3f);
    // The hole drove on meanwhile: the joined text goes over it, where the camera looks.
    const glm::vec3 on = hole.transform().position() + glm::vec3(4.0f, 0.0f, 0.0f);
    world.PlaceHole(on);
    hole.MoneyAdded(BigMoney(5, 0));
    world.Frames(2);
    ASSERT_EQ(MoneyTexts(world.engine).size(), 1u) << "a second text over the first";
    EXPECT_EQ(MoneyTexts(world.engine).front(), first);
    EXPECT_EQ(first->text, "+15");
    EXPECT_NEAR(first->transform().position().x, on.x, 0.01f);
    EXPECT_NEAR(first->transform().position().z, on.z, 0.01f);
    world.Seconds(2.0f);
    EXPECT_TRUE(MoneyTexts(world.engine).empty()) << "the text rose and went back to its pool";
    hole.MoneyAdded(BigMoney(7, 0));
    world.Frames(2);
    ASSERT_EQ(MoneyTexts(world.engine).size(), 1u);
    EXPECT_EQ(MoneyTexts(world.engine).front()->text, "+7");
    // Every sum was earned once.
    EXPECT_EQ(Murn::DataManager::GameData->money.ToString(), (before + BigMoney(22, 0)).ToString());
}

TEST_F(HoleTest, TheLipLightsTheFilledShareOfTheCapacityAndTurnsRedWhenFull) {
    HoleController& hole = world.Hole();
    ASSERT_NE(hole.lip.Get(), nullptr);
    const auto& tiles = hole.lip->children();
    const int count = static_cast<int>(tiles.size());
    ASSERT_GE(count, 16);
    auto colourOf = [&](int i) {
        return tiles[static_cast<std::size_t>(i)]->gameObject()->GetComponent<eng::MeshRenderer>()->color;
    };
    hole.currentCapacity = 0;
    world.Frames(1);
    EXPECT_EQ(hole.meterLit(), 0);
    hole.currentCapacity = hole.capacity / 2;
    world.Frames(1);
    const int half = hole.meterLit();
    EXPECT_NEAR(half, count * hole.currentCapacity / hole.capacity, 1);
    EXPECT_NE(colourOf(0), colourOf(count - 1)) << "lit and unlit tiles look alike";
    hole.currentCapacity = hole.capacity;
    world.Frames(1);
    EXPECT_EQ(hole.meterLit(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(colourOf(i), colourOf(0)) << i;
    }
    EXPECT_GT(colourOf(0).r, 0.8f);
    EXPECT_LT(colourOf(0).g, 0.2f) << "full is red";
}

// A house as the levels build them: a wall-layer box collider with its block as a child mesh.
eng::GameObject* House(eng::Engine& engine, const glm::vec3& at) {
    eng::GameObject* house = engine.CreateGameObject("House");
    house->SetLayer(eng::Physics::NameToLayer("Wall"));
    house->transform().SetPosition(at);
    auto* collider = house->AddComponent<eng::BoxCollider>();
    collider->SetSize({6, 6, 6});
    collider->SetCenter({0, 3, 0});
    eng::GameObject* block = engine.CreateGameObject("Block", &house->transform());
    block->transform().SetLocalPosition({0, 3, 0});
    block->transform().SetLocalScale({6, 6, 6});
    block->AddComponent<eng::MeshRenderer>();
    return house;
}

TEST_F(HoleTest, AHouseBetweenTheCameraAndTheHoleTurnsSeeThroughAndComesBackAfter) {
    HoleController& hole = world.Hole();
    auto* seeThrough = hole.gameObject()->GetComponent<SeeThrough>();
    ASSERT_NE(seeThrough, nullptr);
    const eng::Camera* camera = MurnCamera::CurrentCamera();
    ASSERT_NE(camera, nullptr);
    // A house halfway along the line from the camera to the hole, and one well off to the side.
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 middle = (eye + hole.transform().position()) * 0.5f;
    eng::GameObject* house = House(world.engine, glm::vec3(middle.x, 0.0f, middle.z));
    eng::GameObject* aside = House(world.engine, glm::vec3(middle.x + 30.0f, 0.0f, middle.z));
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(seeThrough->FadeOf(house), 1.0f);
    EXPECT_FLOAT_EQ(seeThrough->FadeOf(aside), 0.0f);
    std::vector<eng::MeshRenderer*> walls;
    house->GetComponentsInChildren<eng::MeshRenderer>(walls);
    ASSERT_FALSE(walls.empty());
    EXPECT_LT(walls.front()->color.a, 0.5f);
    // Moved out of the way, it is solid again.
    house->transform().SetPosition(glm::vec3(middle.x - 30.0f, 0.0f, middle.z));
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(seeThrough->FadeOf(house), 0.0f);
    EXPECT_FLOAT_EQ(walls.front()->color.a, 1.0f);
}

} // namespace
