// Placing an object on a path: at a distance from the start or (inverse) from the end, shifted
// by the offset along the path's right and normal, looking along the path; in the world when
// the path's object is moved and turned; moved along step by step, always where a fresh snap
// puts it.
#include "geometry/PathPositioner.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "geometry/PathCreator.h"

#include <cmath>
#include <cstring>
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

// A positioner keeps the segment of its last snap and the rotation it last gave: whatever
// happens in between (the path edited or swapped, the walk wrapping past the end, the distance
// set back, someone else turning the object), each snap must give exactly what a positioner
// that never snapped before gives.
TEST(PathPositioner, MovingAlongPlacesExactlyAsAFreshSnapThroughEditsSwapsWrapsAndJumps) {
    eng::Engine engine;
    auto* walk = engine.CreateGameObject("Walk")->AddComponent<PathCreator>();
    walk->anchors = {{-10, 0, -5.8f}, {-3, 0, -5.8f}, {4, 0, -5.8f}, {10, 0, -5.8f}};
    auto* route = engine.CreateGameObject("Route")->AddComponent<PathCreator>();
    route->anchors = {{-8, 0, -1.5f}, {8, 0, -1.5f}, {8, 0, 1.5f}, {-8, 0, 1.5f}};
    route->closed = true;
    eng::GameObject* walker = engine.CreateGameObject("Walker");
    auto* positioner = walker->AddComponent<PathPositioner>();
    positioner->pathCreator = walk;

    int snaps = 0;
    const auto expectAsFresh = [&](const std::string& what) {
        eng::GameObject* fresh = engine.CreateGameObject("Fresh");
        auto* p = fresh->AddComponent<PathPositioner>();
        p->pathCreator = positioner->pathCreator;
        p->distance = positioner->distance;
        p->inverse = positioner->inverse;
        p->offsetPosition = positioner->offsetPosition;
        p->SnapPosition();
        const eng::Transform& a = walker->transform();
        const eng::Transform& b = fresh->transform();
        const glm::vec3 pa = a.localPosition(), pb = b.localPosition();
        const glm::quat ra = a.localRotation(), rb = b.localRotation();
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << what << " after snap " << snaps;
        EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << what << " after snap " << snaps;
        engine.Destroy(fresh);
        ++snaps;
    };
    const auto walkOn = [&](int steps, float step, const std::string& what) {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(positioner->MoveAlong(step));
            expectAsFresh(what);
        }
    };

    walkOn(500, 0.05f, "along the walk and past its end"); // 25 m on a 20 m walk
    EXPECT_LT(positioner->distance, walk->path().length);
    positioner->distance = 2.0f;
    positioner->SnapPosition();
    expectAsFresh("set back");
    walkOn(3, 0.05f, "on from there");
    // Someone else turns the walker between two snaps: the next snap turns it back.
    walker->transform().SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    walkOn(1, 0.05f, "after being turned");
    // The walk edited to a shorter one with fewer points, then a swap to a closed route.
    positioner->distance = 18.0f;
    walkOn(1, 0.05f, "at the far end");
    walk->SetAnchors({{-2, 0, 0}, {2, 0, 0}}, false);
    positioner->distance = 1.0f;
    walkOn(20, 0.05f, "on the edited walk");
    positioner->pathCreator = route;
    walkOn(400, 0.2f, "round the route and its turns"); // more than a round
    positioner->inverse = true;
    positioner->offsetPosition = {0.4f, 0.1f};
    walkOn(50, 0.2f, "backwards with an offset");
    // The distance wraps as std::fmod wraps it: right at the end, beyond a whole round, below
    // the start.
    const float length = route->path().length;
    for (const float from : {length - 0.5f, length - 0.2f, 2.5f * length, -1.0f, 0.0f}) {
        positioner->distance = from;
        ASSERT_TRUE(positioner->MoveAlong(0.5f));
        const float expected = std::fmod(from + 0.5f, length);
        EXPECT_EQ(std::memcmp(&positioner->distance, &expected, sizeof expected), 0)
            << "from " << from << ": " << positioner->distance;
        expectAsFresh("wrapped from " + std::to_string(from));
    }
    positioner->pathCreator = nullptr;
    EXPECT_FALSE(positioner->MoveAlong(0.2f));
}

} // namespace
