// The camera's follower: its offset grows with the saved radius (not with the size booster),
// locked axes stay put, and a capped step never overshoots.
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "gameplay/BoosterState.h"
#include "gameplay/FollowObject.h"
#include "tests/gameplay/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using gameplaytest::GameWorld;

// Runs a follower of its own in a loaded but unstarted level. The zoom lives in the shared Setting
// instance, so it is saved before a test and put back in TearDown, which runs while the world
// still exists.
class CameraFollowTest : public ::testing::Test {
protected:
    GameWorld world{false};
    FollowObject* follow = nullptr;
    eng::GameObject* target = nullptr;
    float zoomBefore = 1.0f;

    void SetUp() override {
        zoomBefore = Setting::Instance->camZoomOutMultiple;
        target = world.engine.CreateGameObject("Target");
        follow = world.engine.CreateGameObject("Follower")->AddComponent<FollowObject>();
        // With this update type world.Frames(1) is one step of the follower, which the expected
        // positions below count on.
        follow->_updateType = FollowObject::UpdateType::EveryFrame;
    }
    void TearDown() override { Setting::Instance->camZoomOutMultiple = zoomBefore; }
};

TEST_F(CameraFollowTest, OffsetIsStartDistanceTimesSavedRadiusTimesZoom) {
    struct Case {
        glm::vec3 startDist;
        float radius;
        float zoom;
        glm::vec3 offset;
    };
    for (const Case c :
         {Case{{0, 10, -8}, 2.0f, 1.5f, {0, 30, -24}}, Case{{0, 10, -8}, 1.0f, 1.0f, {0, 10, -8}},
          Case{{1, 13, -9}, 1.25f, 1.0f, {1.25f, 16.25f, -11.25f}}}) {
        follow->_startDist = c.startDist;
        Setting::Instance->camZoomOutMultiple = c.zoom;
        Murn::DataManager::LiveStats().radius = c.radius;
        // The event makes the follower work out _distToObject anew, so the three inputs must be
        // set before it: (0, 10, -8) x 2 x 1.5 gives (0, 30, -24).
        EventManager::OnHoleRadiusUpgrade();
        EXPECT_NEAR(glm::length(follow->_distToObject - c.offset), 0.0f, 1e-4f)
            << c.radius << " x " << c.zoom;
    }
    // A size booster does not move the camera: the offset reads the saved radius only.
    BoosterState::SizeBuffRatio = [] { return 1.5f; };
    // Radius 1.25 and zoom 1 are left from the last case, so z stays -9 x 1.25 = -11.25; with the
    // booster counted in it would be -16.875.
    EventManager::OnHoleRadiusUpgrade();
    EXPECT_NEAR(follow->_distToObject.z, -11.25f, 1e-4f);
    BoosterState::SizeBuffRatio = nullptr;
}

TEST_F(CameraFollowTest, SetTargetJumpsToTheOffsetAsAWorldPositionAndThenGlides) {
    follow->_startDist = glm::vec3(0, 10, -8);
    Murn::DataManager::LiveStats().radius = 1.0f;
    target->transform().SetPosition(glm::vec3(5, 0, 5));
    follow->SetTarget(&target->transform());
    // The bare offset, not target plus offset, which would be (5, 10, -3).
    EXPECT_EQ(follow->transform().position(), glm::vec3(0, 10, -8));
    world.Frames(1);
    // Lerp 0.1 of the way to (5, 10, -3).
    EXPECT_NEAR(glm::length(follow->transform().position() - glm::vec3(0.5f, 10.0f, -7.5f)), 0.0f, 1e-4f);
    // A level load repeats the jump and drops the distance glided so far.
    GameManager::OnLevelLoad();
    EXPECT_EQ(follow->transform().position(), glm::vec3(0, 10, -8));
}

TEST_F(CameraFollowTest, LockedAxesKeepTheirCoordinateAndMoveTowardsNeverOvershoots) {
    follow->_startDist = glm::vec3(0, 10, -8);
    follow->SetTarget(&target->transform());
    follow->_y = true;
    follow->_movementType = FollowObject::MovementType::MoveTowards;
    follow->_movementMultiplier = 0.1f;
    follow->transform().SetPosition(glm::vec3(0, 3, 0));
    target->transform().SetPosition(glm::vec3(0, 50, 10));
    world.Frames(1);
    EXPECT_NEAR(follow->transform().position().y, 3.0f, 1e-5f);
    // The goal is z = 10 - 8 = 2, so one step of 0.1 per frame ends at 0.1; the locked y uses up
    // none of that step.
    EXPECT_NEAR(follow->transform().position().z, 0.1f, 1e-5f);
    target->transform().SetPosition(glm::vec3(0, 0, 8.05f));
    world.Frames(1);
    // The goal is now 8.05 - 8 = 0.05, half a step back from 0.1; a full step would land on 0.
    EXPECT_NEAR(follow->transform().position().z, 0.05f, 1e-4f) << "closer than a step: exactly there";
}

} // namespace
