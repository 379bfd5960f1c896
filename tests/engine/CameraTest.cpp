/*
 * Checks that the camera's projection to the screen and its ray back into the world agree, with
 * one camera 10 up and 10 back, tilted down at the origin.
 */
#include "engine/graphics/Camera.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(Camera, ProjectsTheWorldWithXToTheRightAndYUpAndRaysGoBackThroughThePoint) {
    eng::Engine engine;
    auto* go = engine.CreateGameObject("cam");
    go->transform().SetPosition({0, 10, -10});
    go->transform().SetEulerAngles({45, 0, 0}); // looking forward and down
    auto* cam = go->AddComponent<eng::Camera>();
    ASSERT_EQ(eng::Camera::Current(), cam);

    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    // The depth is the distance to the origin, the root of 10² + 10².
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint({2, 0, 0}).x, 270.0f); // world +x on the right
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, 3}).y, 480.0f); // farther away is higher up
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -30}).z, 0.0f); // behind the camera

    glm::vec3 origin, dir;
    const glm::vec3 target{3, 0, 2};
    const glm::vec3 screen = cam->WorldToScreenPoint(target);
    cam->ScreenPointToRay({screen.x, screen.y}, origin, dir);
    // The target lies on the ground, so the ray is followed to y = 0, where origin.y + t * dir.y =
    // 0.
    const float t = -origin.y / dir.y;
    const glm::vec3 hit = origin + dir * t;
    EXPECT_NEAR(hit.x, target.x, 1e-3f);
    EXPECT_NEAR(hit.z, target.z, 1e-3f);
}

} // namespace
