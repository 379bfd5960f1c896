// Placing an object on a path: at a distance from the start or (inverse) from the end, shifted
// by the offset along the path's right and normal, looking along the path; in the world when
// the path's object is moved and turned.
#include "geometry/PathPositioner.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "geometry/PathCreator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using Murn::PathCreation::PathCreator;
using Murn::PathCreation::PathPositioner;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(PathPositioner, SnapsAtItsDistanceWithItsOffsetInThePathsWorldPose) {
    eng::Engine engine;
    eng::GameObject* pathObject = engine.CreateGameObject("Path");
    auto* path = pathObject->AddComponent<PathCreator>();
    path->anchors = {{0, 0, 0}, {0, 0, 10}};
    eng::GameObject* walker = engine.CreateGameObject("Walker");
    auto* positioner = walker->AddComponent<PathPositioner>();
    positioner->SnapPosition(); // no path: stays put
    ExpectVec(walker->transform().position(), {0, 0, 0}, "without a path");
    positioner->pathCreator = path;

    struct Case {
        float distance;
        bool inverse;
        glm::vec2 offset;
        glm::vec3 position;
    };
    for (const Case c : {Case{3, false, {0, 0}, {0, 0, 3}}, Case{3, true, {0, 0}, {0, 0, 7}},
                         Case{3, false, {0.5f, 0}, {0.5f, 0, 3}}, Case{3, false, {0, 0.1f}, {0, 0.1f, 3}},
                         Case{12, false, {0, 0}, {0, 0, 10}}}) {
        positioner->distance = c.distance;
        positioner->inverse = c.inverse;
        positioner->offsetPosition = c.offset;
        positioner->SnapPosition();
        ExpectVec(walker->transform().position(), c.position, "distance " + std::to_string(c.distance));
        ExpectVec(walker->transform().forward(), {0, 0, 1}, "forward");
    }

    // The path's object turned a quarter to the right and moved: so is the walker.
    pathObject->transform().SetPosition({5, 0, 5});
    pathObject->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    positioner->distance = 3;
    positioner->inverse = false;
    positioner->offsetPosition = {0.5f, 0};
    positioner->SnapPosition();
    ExpectVec(walker->transform().position(), {8, 0, 4.5f}, "moved path");
    ExpectVec(walker->transform().forward(), {1, 0, 0}, "moved path's forward");
}

} // namespace
