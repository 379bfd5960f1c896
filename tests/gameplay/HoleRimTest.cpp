// The ground around the opening for what the hole took: a box half over the edge rests on the
// rim, tips and falls in; a box wholly over the opening drops at once; a box the hole may not
// eat stands on the ground beside it; a hole that grows or drives under an object never throws
// it up.
#include "core/Data.h"
#include "core/EventManager.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Eatable.h"
#include "gameplay/HoleController.h"
#include "gameplay/HoleMovement.h"
#include "tests/gameplay/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using gameplaytest::GameWorld;

float TiltOf(const eng::GameObject& go) {
    return std::acos(std::clamp(go.transform().up().y, -1.0f, 1.0f)) * 57.29578f;
}

void SetSavedRadius(float radius) {
    Murn::DataManager::LiveStats().radius = radius;
    EventManager::OnHoleRadiusUpgrade();
}

// What happened to one object over a stretch of frames.
struct Watch {
    float maxTilt = 0.0f;
    float lowest = 0.0f;
    float maxUpSpeed = 0.0f;
    float secondsToEat = -1.0f; // below the eat depth after this long; -1: never
};

class HoleRimTest : public ::testing::Test {
protected:
    GameWorld world;
    // On the road, clear of the level's objects.
    const glm::vec3 spot{0.0f, 0.0f, -12.0f};
    static constexpr float kRadius = 2.0f;

    void SetUp() override {
        world.ClearLevel();
        SetSavedRadius(kRadius);
        world.PlaceHole(spot);
        world.Frames(2);
        world.Hole().currentCapacity = 0;
    }

    // A crate (0.8 m box, minRadius 0.45) resting with its centre `offset` metres from the
    // hole's centre along x.
    eng::GameObject& Crate(float offset) {
        eng::GameObject* go = world.Spawn("Crate", spot + glm::vec3(offset, 0.0f, 0.0f));
        auto* eatable = go->GetComponent<Eatable>();
        eatable->SetChangeDistance(); // the saved radius, as every eatable takes it at load
        eatable->OnLevelStart();
        return *go;
    }

    Watch Run(eng::GameObject& go, float seconds) {
        Watch w;
        auto* body = go.GetComponent<eng::Rigidbody>();
        for (int frame = 0; frame < static_cast<int>(seconds / GameWorld::kFrame); ++frame) {
            world.Frames(1);
            const float y = go.transform().position().y;
            w.maxTilt = std::max(w.maxTilt, TiltOf(go));
            w.lowest = std::min(w.lowest, y);
            w.maxUpSpeed = std::max(w.maxUpSpeed, body->velocity().y);
            if (w.secondsToEat < 0.0f && y < Eatable::kEatDepth) {
                w.secondsToEat = static_cast<float>(frame + 1) * GameWorld::kFrame;
            }
            if (y < Eatable::kCollectDepth || !go.activeInHierarchy()) {
                break;
            }
        }
        return w;
    }
};

TEST_F(HoleRimTest, ABoxHalfOverTheEdgeTipsOverTheRimAndFallsIn) {
    eng::GameObject& crate = Crate(world.Hole().holeRadius); // its centre right over the edge
    auto* eatable = crate.GetComponent<Eatable>();
    const Watch w = Run(crate, 3.0f);
    EXPECT_GT(w.maxTilt, 30.0f) << "it slid in flat";
    EXPECT_GT(w.secondsToEat, 0.0f) << "still at y " << crate.transform().position().y;
    // The swallow's record says the same.
    EXPECT_TRUE(eatable->isEated());
    EXPECT_GT(eatable->swallowTilt(), 30.0f);
    EXPECT_NEAR(eatable->swallowFall(), w.secondsToEat, 0.1f);
}

// A hole that turns full lets go of what is in its trigger, also of what is already falling in;
// that still counts as swallowed, with its fall measured from when the hole took it.
TEST_F(HoleRimTest, ABoxLetGoOfOnItsWayInKeepsTheRecordOfItsSwallow) {
    eng::GameObject& crate = Crate(0.5f);
    auto* eatable = crate.GetComponent<Eatable>();
    ASSERT_TRUE(world.RunUntil([&] { return crate.transform().position().y < -0.5f; }, 2.0f));
    eatable->Release();
    eatable->Accept(); // taken again on the way down: the swallow goes on, not afresh
    eatable->Release();
    const Watch w = Run(crate, 2.0f);
    ASSERT_TRUE(eatable->isEated());
    EXPECT_GT(eatable->swallowFall(), w.secondsToEat + 0.05f)
        << "measured from the release, not from when it was taken";
}

// Pulled at its middle alone, a lamp post slides in upright and drops like a lift; standing at
// the edge, tall slim things lean over towards the middle and fall in head first.
TEST_F(HoleRimTest, TallSlimThingsAtTheEdgeToppleInTowardsTheMiddle) {
    for (const char* kind : {"StreetLamp", "RoadSign", "Person"}) {
        SCOPED_TRACE(kind);
        world.Hole().currentCapacity = 0;
        const glm::vec3 at = spot + glm::vec3(0.9f * world.Hole().holeRadius, 0.0f, 0.0f);
        eng::GameObject* go = world.Spawn(kind, at);
        auto* eatable = go->GetComponent<Eatable>();
        eatable->SetChangeDistance();
        eatable->OnLevelStart();
        float leanIn = 0.0f; // the up axis's share pointing at the hole's middle (-x)
        for (int frame = 0; frame < static_cast<int>(3.0f / GameWorld::kFrame) && !eatable->isEated();
             ++frame) {
            world.Frames(1);
            leanIn = std::max(leanIn, -go->transform().up().x);
        }
        EXPECT_TRUE(eatable->isEated());
        EXPECT_GT(eatable->swallowTilt(), 30.0f) << "it dropped in upright";
        EXPECT_GT(leanIn, 0.4f) << "it did not lean towards the middle";
    }
}

TEST_F(HoleRimTest, ABoxWhollyOverTheOpeningDropsThroughAtOnce) {
    eng::GameObject& crate = Crate(0.5f);
    const Watch w = Run(crate, 2.0f);
    EXPECT_GT(w.secondsToEat, 0.0f);
    EXPECT_LT(w.secondsToEat, 1.0f);
    EXPECT_LT(w.maxTilt, 30.0f) << "nothing to tip over";
}

TEST_F(HoleRimTest, ABoxTheHoleMayNotEatStandsOnTheGroundBesideTheOpening) {
    SetSavedRadius(0.4f); // below the crate's minRadius; the opening shrinks with it
    const float radius = world.Hole().holeRadius;
    eng::GameObject& crate = Crate(radius + 0.2f); // overhangs the opening by half its width
    const Watch w = Run(crate, 2.0f);
    EXPECT_GT(w.lowest, -0.1f);
    EXPECT_LT(w.maxTilt, 5.0f);
    EXPECT_FALSE(crate.GetComponent<Eatable>()->accepted());
}

TEST_F(HoleRimTest, GrowingOrDrivingTheHoleUnderAnObjectNeverThrowsItUp) {
    struct Case {
        const char* what;
        float offset; // from the centre, at the radius before growing
        bool drive;   // the hole drives under it instead of growing
    };
    for (const Case c : {Case{"on the ground outside the opening", kRadius + 0.6f, false},
                         Case{"overhanging the edge", kRadius + 0.2f, false},
                         Case{"overhanging the edge, the hole driving under it", kRadius + 0.2f, true}}) {
        SetSavedRadius(kRadius);
        world.PlaceHole(spot);
        world.Hole().currentCapacity = 0;
        eng::GameObject& crate = Crate(c.offset);
        world.Frames(30);
        Watch w;
        if (c.drive) {
            // At the hole's own speed, step by step, until its middle is under the crate.
            HoleController& hole = world.Hole();
            const float step = hole.holeMovement->speed * GameWorld::kFrame;
            for (float x = step; x < c.offset; x += step) {
                world.PlaceHole(spot + glm::vec3(x, 0.0f, 0.0f));
                const Watch part = Run(crate, GameWorld::kFrame);
                w.maxUpSpeed = std::max(w.maxUpSpeed, part.maxUpSpeed);
            }
            const Watch rest = Run(crate, 2.0f);
            w.maxUpSpeed = std::max(w.maxUpSpeed, rest.maxUpSpeed);
            w.secondsToEat = crate.transform().position().y < Eatable::kEatDepth || !crate.activeInHierarchy()
                                 ? 1.0f
                                 : -1.0f;
        } else {
            SetSavedRadius(kRadius * 1.6f);
            w = Run(crate, 2.0f);
        }
        EXPECT_LT(w.maxUpSpeed, 0.5f) << c.what;
        EXPECT_GT(w.secondsToEat, 0.0f) << c.what << ": the grown hole is under it";
        eng::Engine::Current()->Destroy(&crate);
        world.Frames(1);
    }
}

} // namespace
