/*
 * Exercises the Extension helpers that need live engine objects: poses copied out of a transform
 * and written back, and a deactivation that waits for the frame loop. Each test builds its own
 * engine on the stack.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"
#include "framework/Extension.h"

namespace {

using Murn::Extension;

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(ExtensionEngine, SnapshotsTakeWorldOrLocalPoseButAlwaysTheLocalScale) {
    eng::Engine engine;
    auto* parent = engine.CreateGameObject("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    auto* child = engine.CreateGameObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalScale({3, 3, 3});

    // The parent's scale and turn both reach the world position: the child's x of 1 doubles to 2,
    // turns to -z and shifts by 10. World scale would be 6, yet both snapshots are meant to carry
    // the child's own 3.
    const auto world = Extension::ToMurnTransform(child->transform());
    const auto local = Extension::ToLocalMurnTransform(child->transform());
    EXPECT_TRUE(Near(world.position, {10, 0, -2}));  // +x turned 90 degrees about y points to -z
    EXPECT_TRUE(Near(local.position, {1, 0, 0}));
    EXPECT_TRUE(Near(world.scale, {3, 3, 3}));

    auto* other = engine.CreateGameObject("other");
    Extension::ToTransform(world, other->transform());
    EXPECT_TRUE(Near(other->transform().position(), {10, 0, -2}));
    EXPECT_TRUE(Near(other->transform().localScale(), {3, 3, 3}));
    Extension::ToLocalTransform(local, other->transform());
    EXPECT_TRUE(Near(other->transform().position(), {1, 0, 0}));
}

TEST(ExtensionEngine, DelayedActivationHidesOnTheNextFrameThenCallsBack) {
    eng::Engine engine;
    auto* target = engine.CreateGameObject("target");
    bool called = false;
    // A delay of zero still defers the change, so the object stays active until the first Frame
    // call.
    Extension::SetActive(target, false, 0.0f, [&] { called = true; });
    EXPECT_TRUE(target->activeSelf());
    engine.Frame(0.02f);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(called);
    EXPECT_FALSE(Extension::IsPointerOverUIElement());  // no interface installed
}

}  // namespace
