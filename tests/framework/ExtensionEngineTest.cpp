/*
 * Checks the Extension helpers against a live engine: pose snapshots, delayed activation, the
 * ground test, the mouse ray and camera visibility. The first two tests build their own small
 * engine; the others start from a fixture that lays out floors, boxes and a downward-looking
 * camera, then runs one frame so that physics queries have bodies to hit. The ground and
 * visibility tests walk a table of cases and trace each case's name, so a failure says which row
 * broke. Pointer state sits in a shared input object outside the fixture, which is why it is reset
 * on both sides of a test.
 */
#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Extension.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Murn::Extension;

// Compares component by component with an absolute tolerance, since rotated and scaled positions
// pick up rounding that exact equality would reject.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(ExtensionEngine, SnapshotsTakeWorldOrLocalPoseButAlwaysTheLocalScale) {
    eng::Engine engine;
    auto* parent = engine.CreateGameObject("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    auto* child = engine.CreateGameObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalScale({3, 3, 3});

    const auto world = Extension::ToMurnTransform(child->transform());
    const auto local = Extension::ToLocalMurnTransform(child->transform());
    EXPECT_TRUE(Near(world.position, {10, 0, -2})); // +x turned 90 degrees about y points to -z
    EXPECT_TRUE(Near(local.position, {1, 0, 0}));
    // The parent's scale of 2 moves the child's world position, 1 * 2 = 2 units along the turned
    // axis, yet does not multiply into the scale: 3 stays 3, not 6.
    EXPECT_TRUE(Near(world.scale, {3, 3, 3}));

    auto* other = engine.CreateGameObject("other");
    Extension::ToTransform(world, other->transform());
    EXPECT_TRUE(Near(other->transform().position(), {10, 0, -2}));
    EXPECT_TRUE(Near(other->transform().localScale(), {3, 3, 3}));
    // The object has no parent, so a local position written here reads back unchanged as its world
    // position.
    Extension::ToLocalTransform(local, other->transform());
    EXPECT_TRUE(Near(other->transform().position(), {1, 0, 0}));
}

TEST(ExtensionEngine, DelayedActivationHidesOnTheNextFrameThenCallsBack) {
    eng::Engine engine;
    auto* target = engine.CreateGameObject("target");
    bool called = false;
    Extension::SetActive(target, false, 0.0f, [&] { called = true; });
    // Even a delay of zero is deferred: nothing changes inside the call itself, and both the
    // hiding and the callback wait for the next frame. The callback captures a local by reference,
    // so that local has to outlive the frame.
    EXPECT_TRUE(target->activeSelf());
    engine.Frame(0.02f);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(called);
    EXPECT_FALSE(Extension::IsPointerOverUIElement()); // no interface installed
}

// A small scene with the layers the queries name: a ground plane tagged "Plane" at x < 0, a
// floor on the layer "Ball" at x > 0, a box on "Ignore Raycast" hovering over the ball floor
// at x = 5, and a camera above the origin looking straight down.
class ExtensionScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer names go in before the slabs, whose NameToLayer calls look them up.
        world.SetLayers(eng::PhysicsLayers::LoadFromJson(
            nlohmann::json::parse(
                R"({"layers": ["Default", "Ball", "Ignore Raycast", "Wall"], "ignore": []})"),
            "test_layers.json"));
        // Sizes are full extents about the centre: a centre at y = -0.5 with height 1 puts both
        // floor tops at y = 0, and the two boxes span y = 1.5 to 2.5. This floor covers x from -20
        // to 0, the next one 0 to 20.
        Slab("plane", {-10.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f})->tag = "Plane";
        Slab("ball", {10.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f})->SetLayer(eng::Physics::NameToLayer("Ball"));
        Slab("ignored", {5.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 2.0f})
            ->SetLayer(eng::Physics::NameToLayer("Ignore Raycast"));
        Slab("wall", {-5.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 2.0f})->SetLayer(eng::Physics::NameToLayer("Wall"));
        eng::GameObject* eye = engine.CreateGameObject("camera");
        eye->transform().SetPosition({0.0f, 30.0f, 0.0f});
        eye->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f}); // forward (+z) turned to -y
        camera = eye->AddComponent<eng::Camera>();
        engine.Frame(1.0f / 60.0f); // bodies in the world
        eng::Input::Get().Reset();
    }
    // The input object outlives the fixture, so a press left here would still be down when a later
    // test starts.
    void TearDown() override { eng::Input::Get().Reset(); }

    eng::GameObject* Slab(const std::string& name, glm::vec3 position, glm::vec3 size) {
        eng::GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        return go;
    }
    // No frame runs between this and the ray query, so the query has to see the pushed position at
    // once.
    static void PointAt(glm::vec2 screen) {
        eng::Input::Get().Reset(); // a fresh press: the pointer is where it lands
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, screen});
    }

    // Members are destroyed in reverse order, so the physics world goes before the engine. The
    // camera pointer is just a handle to a component created through the engine.
    eng::Engine engine;
    eng::PhysicsWorld world;
    eng::Camera* camera = nullptr;
};

TEST_F(ExtensionScene, TheGroundTestNeedsABallLayerOrAPlaneTagWithinTenBelowThePoint) {
    eng::GameObject* probe = engine.CreateGameObject("probe");
    probe->transform().SetPosition({0.0f, 5.0f, 0.0f});
    struct Case {
        const char* name;
        glm::vec3 direction; // from the probe at (0, 5, 0)
        bool navMesh;
        bool inArea;
    };
    // The ray starts at probe plus direction and points down. With y offset 6 it starts at 11, so
    // the floor at 0 is 11 away and fails; with 4.9 it starts at 9.9 and passes. Offset -8 starts
    // at -3, already below the slab's underside at -1. The last row repeats the first point with
    // navMesh set, showing that the floor below no longer decides the answer.
    const Case cases[] = {
        {"over the tagged plane", {-10.0f, 0.0f, 0.0f}, false, true},
        {"over the ball layer", {10.0f, 0.0f, 0.0f}, false, true},
        {"an ignored box over the ball floor is looked through", {5.0f, 0.0f, 0.0f}, false, true},
        {"a wall box over the plane hides it", {-5.0f, 0.0f, 0.0f}, false, false},
        {"beyond both floors", {30.0f, 0.0f, 0.0f}, false, false},
        {"the floor is more than 10 below", {-10.0f, 6.0f, 0.0f}, false, false},
        {"the floor is just within 10 below", {-10.0f, 4.9f, 0.0f}, false, true},
        {"under the floor the ray points away from it", {-10.0f, -8.0f, 0.0f}, false, false},
        {"no navigation mesh, no edge", {-10.0f, 0.0f, 0.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Extension::InArea(*probe, c.direction, c.navMesh), c.inArea);
    }
}

TEST_F(ExtensionScene, TheMouseRayHitsWhatIsUnderThePointerOnTheMaskedLayers) {
    const uint32_t all = eng::Physics::kAllLayers;
    // A mask holds one bit per layer index, so the index is shifted into place rather than passed
    // as it is.
    const uint32_t ball = 1u << static_cast<uint32_t>(eng::Physics::NameToLayer("Ball"));
    // Straight down from the picture's centre: the top of the two floors' seam at x = 0.
    PointAt(eng::Input::kLogicalSize * 0.5f);
    eng::RaycastHit hit = Extension::GetHitFromMouse(*camera, all);
    // Either floor may be hit at the seam, so the checks look at height and distance and not at
    // which slab it was.
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 30.0f - camera->nearClip, 1e-3f)
        << "measured from the near plane, where the ray starts";

    // Over the wall box the ray stops on its top; masked to "Ball" it finds nothing there.
    const glm::vec3 wallScreen = camera->WorldToScreenPoint({-5.0f, 2.5f, 0.0f});
    // The wall's centre is at z = 0, half-way up the picture, so the pixel is the same whether
    // screen y runs up or down.
    PointAt({wallScreen.x, wallScreen.y});
    hit = Extension::GetHitFromMouse(*camera, all);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name, "wall");
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // The pointer has not moved; the mask alone turns the hit into a miss.
    hit = Extension::GetHitFromMouse(*camera, ball);
    EXPECT_EQ(hit.collider, nullptr) << "the wall and the plane below it are not on the mask";
    // A miss comes back fully zeroed, and a zero point is also a valid position, so callers must
    // test the collider first.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, glm::vec3(0.0f));
    EXPECT_EQ(hit.normal, glm::vec3(0.0f));
}

TEST_F(ExtensionScene, ARendererIsVisibleWhenItsBoxIsInsideOrCrossesTheViewVolume) {
    // The camera at height 30 looks down with a 50 degree vertical field and the 9:16 picture:
    // at the ground the view reaches about 14 along z and 7.9 along x.
    struct Case {
        const char* name;
        eng::PrimitiveMesh mesh;
        glm::vec3 position;
        glm::vec3 scale;
        bool visible;
    };
    // Clip distances and field of view are the camera's defaults, so changing those can flip rows.
    // With a box mesh one unit wide, scale 9 at x = -12 reaches x = -7.5, just inside the edge
    // near 7.9, while scale 1 stops at -11.5. The tiny box spans 0.05 to 0.15 below the camera.
    // The cylinder has to reach more than 10 up from its centre at scale 12, so its mesh must
    // extend over 10/12 of a unit.
    const Case cases[] = {
        {"in the middle", eng::PrimitiveMesh::Box, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, true},
        {"wholly left of the view", eng::PrimitiveMesh::Box, {-12.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false},
        {"crossing the left edge", eng::PrimitiveMesh::Box, {-12.0f, 0.0f, 0.0f}, {9.0f, 1.0f, 1.0f}, true},
        {"beyond the top edge", eng::PrimitiveMesh::Sphere, {0.0f, 0.0f, 17.0f}, {2.0f, 2.0f, 2.0f}, false},
        {"a flat plane reaching in from beyond the top edge",
         eng::PrimitiveMesh::Plane,
         {0.0f, 0.0f, 17.0f},
         {8.0f, 1.0f, 8.0f},
         true},
        {"behind the camera", eng::PrimitiveMesh::Box, {0.0f, 40.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false},
        {"nearer than the near plane",
         eng::PrimitiveMesh::Box,
         {0.0f, 29.9f, 0.0f},
         {0.1f, 0.1f, 0.1f},
         false},
        // The far plane lies 300 below the camera, at y = -270.
        {"beyond the far plane", eng::PrimitiveMesh::Box, {0.0f, -280.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false},
        {"a tall cylinder reaching up across the far plane",
         eng::PrimitiveMesh::Cylinder,
         {0.0f, -280.0f, 0.0f},
         {1.0f, 12.0f, 1.0f},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* go = engine.CreateGameObject(c.name);
        go->transform().SetPosition(c.position);
        go->transform().SetLocalScale(c.scale);
        auto* renderer = go->AddComponent<eng::MeshRenderer>();
        renderer->mesh = c.mesh;
        // No frame has run since the object was made, so the answer must come from the current
        // transform and mesh. Objects of earlier rows stay in the scene, but the query concerns
        // this renderer alone.
        EXPECT_EQ(Extension::IsVisibleFrom(*renderer, *camera), c.visible);
    }
}

} // namespace
