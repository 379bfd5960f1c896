// The direction markers: the hole's arrows turn on the ground towards their target and show only
// while active (also when reached through the gameplay seams), and the screen marker sits at the
// object's screen position, clamped to the inner rectangle, shown only while the object is off
// screen and turned towards it from the edge.
#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/IndicatorComponent.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/PlayerIndicator.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so each one starts with its own engine and objects.
// The gameplay hooks and the current camera are static and outlive it, which is why they need
// clearing by hand.
class IndicatorTest : public ::testing::Test {
protected:
    eng::Engine engine;
    // Runs before the engine member is destroyed, so neither static is left pointing at objects of
    // a finished test.
    void TearDown() override {
        GameplayHooks::Reset();
        MurnCamera::Current = nullptr;
    }
    // The arrow is built inactive and switched on last, so its component already has its child
    // when it is enabled. The visual starts hidden; if it shows later, the indicator or the hooks
    // switched it on.
    eng::GameObject* Arrow(PlayerIndicator** indicator) {
        eng::GameObject* arrow = engine.CreateGameObject("Arrow");
        arrow->SetActive(false);
        eng::GameObject* visual = engine.CreateGameObject("Visual", &arrow->transform());
        visual->SetActive(false);
        *indicator = arrow->AddComponent<PlayerIndicator>();
        (*indicator)->child = visual;
        arrow->SetActive(true);
        return arrow;
    }
    eng::Transform* Target(const glm::vec3& at) {
        eng::GameObject* go = engine.CreateGameObject("Target");
        go->transform().SetPosition(at);
        return &go->transform();
    }
};

TEST_F(IndicatorTest, ArrowTurnsOnTheGroundTowardsItsTarget) {
    PlayerIndicator* indicator = nullptr;
    eng::GameObject* arrow = Arrow(&indicator);
    arrow->transform().SetPosition({1.0f, 0.0f, 1.0f});
    // Expected directions drop the height: from (1, 0, 1) to (4, 0, -2) is (3, 0, -3), normalized
    // to about (0.71, 0, -0.71).
    struct Case {
        glm::vec3 target;
        glm::vec3 forward;
    };
    for (const Case& c :
         {Case{{1.0f, 5.0f, 9.0f}, {0.0f, 0.0f, 1.0f}}, Case{{-3.0f, -2.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}},
          Case{{4.0f, 0.0f, -2.0f}, glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f))},
          // Straight above: no direction on the ground, the identity turn.
          Case{{1.0f, 7.0f, 1.0f}, {0.0f, 0.0f, 1.0f}}}) {
        // Turned away by one radian before each case, so a right result cannot be left over from
        // the case before. The target straight above depends on this: the identity turn has to be
        // written, not merely kept.
        arrow->transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
        indicator->SetTarget(Target(c.target));
        indicator->Activate();
        engine.Frame(0.02f);
        const glm::vec3 forward = arrow->transform().forward();
        EXPECT_NEAR(glm::distance(forward, c.forward), 0.0f, 1e-4f)
            << c.target.x << "," << c.target.y << "," << c.target.z;
        // The targets lie at heights from -2 to 7, so an arrow aimed at them in full 3D would tilt
        // here.
        EXPECT_NEAR(arrow->transform().up().y, 1.0f, 1e-4f) << "the arrow stays flat";
    }
}

TEST_F(IndicatorTest, OnlyAnActiveArrowShowsAndTurns) {
    PlayerIndicator* indicator = nullptr;
    eng::GameObject* arrow = Arrow(&indicator);
    indicator->SetTarget(Target({5.0f, 0.0f, 0.0f}));
    engine.Frame(0.02f);
    EXPECT_FALSE(indicator->child->activeSelf());
    // The target lies along +x, so a turn would have brought the forward z down to 0.
    EXPECT_NEAR(arrow->transform().forward().z, 1.0f, 1e-5f) << "an inactive arrow does not turn";
    indicator->Activate();
    EXPECT_TRUE(indicator->IsActive());
    EXPECT_TRUE(indicator->child->activeSelf());
    indicator->Deactivate();
    EXPECT_FALSE(indicator->IsActive());
    EXPECT_FALSE(indicator->child->activeSelf());
}

TEST_F(IndicatorTest, TheSeamsReachTheArrowsIndicatorAndKeepPlainArrowsWorking) {
    PlayerIndicator* indicator = nullptr;
    eng::GameObject* arrow = Arrow(&indicator); // enabling installs the seams
    eng::Transform* target = Target({-4.0f, 0.0f, 0.0f});
    // No frame runs in this test, so both the target and the turn must be in place when the call
    // returns.
    GameplayHooks::Activate(arrow, target);
    EXPECT_TRUE(GameplayHooks::IsActive(arrow));
    EXPECT_EQ(indicator->targetTransform.Get(), target);
    EXPECT_NEAR(arrow->transform().forward().x, -1.0f, 1e-4f) << "it points at once, not a frame late";
    GameplayHooks::Deactivate(arrow);
    EXPECT_FALSE(indicator->IsActive());

    // An object without a PlayerIndicator, used while the hooks are installed: they must fall back
    // to switching its child, whose active flag then answers for the arrow's state.
    eng::GameObject* plain = engine.CreateGameObject("Plain");
    eng::GameObject* visual = engine.CreateGameObject("Visual", &plain->transform());
    visual->SetActive(false);
    GameplayHooks::Activate(plain, target);
    EXPECT_TRUE(visual->activeSelf());
    EXPECT_TRUE(GameplayHooks::IsActive(plain));
    GameplayHooks::Deactivate(plain);
    EXPECT_FALSE(visual->activeSelf());
}

// Adds a camera and one marker to the base fixture and keeps its cleanup. The expected positions
// fit a screen of 540 by 960: 270 is half the width, and 920 is the height less the dead zone of
// 40.
class ScreenMarkerTest : public IndicatorTest {
protected:
    IndicatorComponent* marker = nullptr;
    // The camera becomes current before the marker's first frame, so there is a view to project
    // through from the start.
    void SetUp() override {
        eng::GameObject* cam = engine.CreateGameObject("Camera");
        cam->transform().SetPosition({0.0f, 20.0f, -20.0f});
        cam->transform().LookAt({0.0f, 0.0f, 0.0f});
        MurnCamera::Current = cam->AddComponent<eng::Camera>();
        eng::GameObject* key = engine.CreateGameObject("Key");
        marker = key->AddComponent<IndicatorComponent>();
        marker->deadZone = 40.0f;
        marker->canRotate = true;
        marker->doNotShowWhenIn = true;
        engine.Frame(0.02f);
    }
    // The marker's position, angle and visibility are read after a frame, so they belong to the
    // new place and not to the previous one.
    void At(const glm::vec3& p) {
        marker->transform().SetPosition(p);
        engine.Frame(0.02f);
    }
};

TEST_F(ScreenMarkerTest, HiddenWhileOnScreenAndClampedToTheEdgeWhenOff) {
    At({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(marker->markerShown()) << "the object itself is in view";
    EXPECT_NEAR(marker->markerPosition().x, 270.0f, 1.0f);
    EXPECT_FLOAT_EQ(marker->markerAngle(), 0.0f);

    // Moving along x alone keeps the depth, about 28.3 units in front of the camera as at the
    // origin. The point therefore leaves the screen sideways at middle height, and only its x is
    // clamped.
    At({-200.0f, 0.0f, 0.0f});
    EXPECT_TRUE(marker->markerShown());
    EXPECT_FLOAT_EQ(marker->markerPosition().x, 40.0f) << "far left: at the dead zone";
    EXPECT_GT(marker->markerPosition().y, 40.0f);
    EXPECT_LT(marker->markerPosition().y, 920.0f);
    EXPECT_LT(marker->markerAngle(), 0.0f) << "turned to point from the left edge towards the middle";

    // The object is still off screen here, so only the switch can hide the marker.
    marker->show = false;
    engine.Frame(0.02f);
    EXPECT_FALSE(marker->markerShown());
}

TEST_F(ScreenMarkerTest, TheDeadZoneBandCountsAsOffScreen) {
    const glm::vec2 screen = IndicatorComponent::GetScreenSize();
    struct Case {
        glm::vec2 p;
        bool out;
    };
    // The inner rectangle includes its edges: x = 40 is still inside and 39.9 is out, and likewise
    // y = height - 40 is inside. The points are passed in directly, so neither the camera nor the
    // marker's own position matters.
    for (const Case& c : {Case{{270.0f, 480.0f}, false}, Case{{40.0f, 480.0f}, false},
                          Case{{39.9f, 480.0f}, true}, Case{{screen.x - 39.9f, 480.0f}, true},
                          Case{{270.0f, screen.y - 40.0f}, false}, Case{{270.0f, 10.0f}, true}}) {
        EXPECT_EQ(marker->IsOutOfScreen(c.p), c.out) << c.p.x << "," << c.p.y;
    }
}

} // namespace
