// Meshes made at run time: sorted into the passes like primitives (ground, above, crossing,
// shadow casters), drawn where their vertices are, and uploaded again once they change; a fence
// that runs across the hole's opening is not drawn over the hole.
#include "engine/graphics/MeshFilter.h"
#include "render/RuntimeMeshes.h"
#include "render/SceneCollector.h"
#include "tests/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace {

using eng::PrimitiveMesh;
using rendertest::AddCamera;
using rendertest::AddLight;
using rendertest::AddMesh;
using rendertest::Draw;
using rendertest::PixelAt;
using rendertest::ScreenOf;

// A flat square of side 2 centred on (x, y, z), facing up.
std::shared_ptr<eng::Mesh> Square(float x, float y, float z) {
    auto m = std::make_shared<eng::Mesh>();
    m->SetVertices({{x - 1, y, z - 1}, {x + 1, y, z - 1}, {x - 1, y, z + 1}, {x + 1, y, z + 1}});
    // Both triangles are wound so that the cross product of their first two edges points to +y.
    // For 0, 2, 1 that is (0, 0, 2) x (2, 0, 0) = (0, 4, 0). Swapping two indices of a triangle
    // would turn it to face down.
    m->SetTriangles({0, 2, 1, 1, 2, 3});
    m->RecalculateBounds();
    return m;
}

eng::MeshRenderer* AddRuntimeMesh(eng::Engine& engine, const std::string& name,
                                  std::shared_ptr<eng::Mesh> mesh, bool ground,
                                  glm::vec4 color = {0.9f, 0.1f, 0.1f, 1.0f}) {
    eng::MeshRenderer* r =
        AddMesh(engine, name, {.mesh = PrimitiveMesh::Box, .color = color, .isGround = ground});
    r->gameObject()->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    return r;
}

TEST(RuntimeMesh, SortsIntoThePassesByItsFlagsAndItsBounds) {
    eng::Engine engine;
    AddRuntimeMesh(engine, "Road", Square(0, 0.01f, 0), true);
    AddRuntimeMesh(engine, "Fence", Square(4, 0.5f, 0), false);
    AddRuntimeMesh(engine, "Sunk", Square(8, -1.0f, 0), false);
    AddRuntimeMesh(engine, "Empty", std::make_shared<eng::Mesh>(), false);
    AddMesh(engine, "Crate", {.mesh = PrimitiveMesh::Box, .position = {0, 0.5f, 4}});
    eng::render::FrameScene frame;
    eng::render::RuntimeMeshScene runtime;
    eng::render::CollectScene(engine, nullptr, frame, &runtime);
    EXPECT_EQ(runtime.ground.size(), 1u);
    EXPECT_EQ(runtime.above.size(), 1u);
    EXPECT_EQ(runtime.crossing.size(), 1u);
    EXPECT_EQ(runtime.casters.size(), 2u); // not the ground
    // Only the crate is a primitive; the empty mesh draws nothing at all.
    std::size_t primitives = 0;
    for (const auto& batch : frame.above) {
        primitives += batch.size();
    }
    for (const auto& batch : frame.ground) {
        primitives += batch.size();
    }
    for (const auto& batch : frame.crossing) {
        primitives += batch.size();
    }
    EXPECT_EQ(primitives, 1u);
    const auto road = eng::render::GeometryOf(*runtime.ground.front().mesh);
    EXPECT_EQ(road.positions.size(), 4u);
    EXPECT_EQ(road.indices, (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
}

TEST(RuntimeMesh, IsDrawnWhereItsVerticesAreAndFollowsTheirChanges) {
    REQUIRE_GL();
    eng::Engine engine;
    eng::Camera* camera = AddCamera(engine, {0, 10, -10}, 45.0f);
    AddLight(engine, {60, 30, 0}, eng::LightShadows::None);
    AddMesh(engine, "Ground",
            {.mesh = PrimitiveMesh::Box,
             .position = {0, -0.5f, 0},
             .scale = {40, 1, 40},
             .color = {0.55f, 0.75f, 0.45f, 1.0f},
             .isGround = true});
    auto mesh = Square(-3, 0.02f, 0);
    AddRuntimeMesh(engine, "Road", mesh, true);
    eng::render::Renderer renderer;
    auto reddish = [](glm::ivec4 c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    auto picture = Draw(renderer, engine);
    EXPECT_TRUE(reddish(PixelAt(picture, ScreenOf(*camera, {-3, 0, 0}))));
    EXPECT_FALSE(reddish(PixelAt(picture, ScreenOf(*camera, {3, 0, 0}))));
    *mesh = *Square(3, 0.02f, 0); // the builder writes into the same mesh
    picture = Draw(renderer, engine);
    EXPECT_FALSE(reddish(PixelAt(picture, ScreenOf(*camera, {-3, 0, 0}))));
    EXPECT_TRUE(reddish(PixelAt(picture, ScreenOf(*camera, {3, 0, 0}))));
}

// An upright strip along x at z = 0, from x0 to x1 and from the ground to `height`, seen from
// both sides.
std::shared_ptr<eng::Mesh> Fence(float x0, float x1, float height) {
    auto m = std::make_shared<eng::Mesh>();
    m->SetVertices({{x0, 0, 0}, {x1, 0, 0}, {x0, height, 0}, {x1, height, 0}});
    m->SetTriangles({0, 1, 2, 1, 3, 2, 0, 2, 1, 1, 2, 3});
    m->RecalculateBounds();
    return m;
}

TEST(RuntimeMesh, AFenceAcrossTheHolesOpeningIsNotDrawnOverTheHole) {
    REQUIRE_GL();
    rendertest::HoleScene scene; // the opening: radius 2 at the origin
    eng::Engine& engine = scene.engine;
    const eng::Camera* camera = scene.camera;
    AddRuntimeMesh(engine, "Fence", Fence(-6, 6, 0.8f), false);
    eng::render::Renderer renderer;
    const auto picture = Draw(renderer, engine);
    auto reddish = [](glm::ivec4 c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    EXPECT_TRUE(reddish(PixelAt(picture, ScreenOf(*camera, {4, 0.4f, 0}))))
        << "the fence beside the hole is drawn";
    EXPECT_TRUE(reddish(PixelAt(picture, ScreenOf(*camera, {-4, 0.4f, 0}))));
    for (const float x : {-1.0f, 0.0f, 1.2f}) {
        EXPECT_FALSE(reddish(PixelAt(picture, ScreenOf(*camera, {x, 0.4f, 0}))))
            << "the fence is drawn across the opening at x " << x;
    }
}

} // namespace
