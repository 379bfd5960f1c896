// What a frame submits: only what the camera can see goes to the main passes, the shadow map
// takes every caster inside the light's box, only meshes that really reach below the ground take
// the cut pass, and the renderers' enabled set follows enabling, disabling and destruction
// within a frame.
#include "render/SceneCollector.h"
#include "render/ShadowFit.h"
#include "render/ViewCulling.h"
#include "tests/render/RenderTestScene.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using eng::PrimitiveMesh;
using rendertest::AddCamera;
using rendertest::AddLight;
using rendertest::AddMesh;

std::size_t Count(const eng::render::MeshBatches& batches) {
    std::size_t n = 0;
    for (const auto& b : batches) {
        n += b.size();
    }
    return n;
}

// Whether any instance of the batches sits at x (the tests keep their objects apart along x).
bool HasAtX(const eng::render::MeshBatches& batches, float x) {
    for (const auto& b : batches) {
        for (const auto& inst : b) {
            if (std::abs(inst.model[3].x - x) < 1e-3f) {
                return true;
            }
        }
    }
    return false;
}

// The camera of the game's levels: above and behind the origin, looking down at 52 degrees.
struct CullScene {
    eng::Engine engine;
    eng::Camera* camera = AddCamera(engine, {0, 18, -14}, 52.0f);
    eng::render::FrameScene frame;

    void Collect() { eng::render::CollectScene(engine, nullptr, frame); }
    // Where the view's left edge meets the ground at z = 0 (found by walking out until the
    // point leaves the clip volume).
    float LeftEdgeAtGround() {
        Collect();
        const glm::mat4 vp = eng::render::CameraViewProjection(frame.camera);
        float x = 0.0f;
        for (; x > -200.0f; x -= 0.01f) {
            const glm::vec4 c = vp * glm::vec4(x, 0, 0, 1);
            if (c.x < -c.w) {
                break;
            }
        }
        return x;
    }
};

TEST(ViewCulling, LeavesOutOfTheViewOnlyWhatLiesWhollyOutsideIt) {
    CullScene s;
    const float edge = s.LeftEdgeAtGround();
    ASSERT_LT(edge, -3.0f);
    AddMesh(s.engine, "Seen", {.mesh = PrimitiveMesh::Box, .position = {0, 0.5f, 0}});
    AddMesh(s.engine, "Straddling", {.mesh = PrimitiveMesh::Box, .position = {edge - 0.3f, 0.5f, 0}});
    AddMesh(s.engine, "Outside", {.mesh = PrimitiveMesh::Box, .position = {edge - 3.0f, 0.5f, 0}});
    AddMesh(s.engine, "Behind", {.mesh = PrimitiveMesh::Sphere, .position = {40, 0.5f, -60}});
    AddMesh(s.engine, "GroundOutside",
            {.mesh = PrimitiveMesh::Box, .position = {-60, -0.5f, 0}, .isGround = true});
    AddMesh(
        s.engine, "GroundUnder",
        {.mesh = PrimitiveMesh::Box, .position = {0.25f, -0.5f, 0}, .scale = {40, 1, 40}, .isGround = true});
    s.Collect();
    EXPECT_TRUE(HasAtX(s.frame.above, 0.0f));
    EXPECT_TRUE(HasAtX(s.frame.above, edge - 0.3f)) << "a box half in the view is drawn";
    EXPECT_FALSE(HasAtX(s.frame.above, edge - 3.0f));
    EXPECT_FALSE(HasAtX(s.frame.above, 40.0f)) << "behind the camera";
    EXPECT_EQ(Count(s.frame.above), 2u);
    EXPECT_EQ(Count(s.frame.ground), 1u);
    EXPECT_TRUE(HasAtX(s.frame.ground, 0.25f));
    EXPECT_EQ(s.frame.culledCount, 3);
    EXPECT_EQ(s.frame.rendererCount, 6);
}

TEST(ViewCulling, ACasterOutsideTheViewStillCastsWhenInsideTheLightsBox) {
    CullScene s;
    AddLight(s.engine, {55, 35, 0}, eng::LightShadows::Hard);
    const float edge = s.LeftEdgeAtGround();
    // A tall tower just left of the view throws its shadow into it; a crate far away does not.
    AddMesh(s.engine, "Tower",
            {.mesh = PrimitiveMesh::Box, .position = {edge - 2.0f, 5, 0}, .scale = {1, 10, 1}});
    AddMesh(s.engine, "FarCrate", {.mesh = PrimitiveMesh::Box, .position = {-150, 0.5f, 150}});
    s.Collect();
    ASSERT_TRUE(s.frame.light.present);
    EXPECT_EQ(Count(s.frame.above), 0u) << "neither is in the view";
    EXPECT_EQ(Count(s.frame.casters), 2u) << "casters are gathered before the light's box is known";
    const glm::mat4 light =
        eng::render::FitShadowMatrix(s.frame.camera, 9.0f / 16.0f, s.frame.light.direction);
    eng::render::CullCasters(light, s.frame);
    EXPECT_TRUE(HasAtX(s.frame.casters, edge - 2.0f));
    EXPECT_FALSE(HasAtX(s.frame.casters, -150.0f));
    EXPECT_EQ(Count(s.frame.casters), 1u);
}

TEST(ViewCulling, WorldBoxHoldsTheTurnedMeshAndTheVolumeTestIsConservative) {
    // A unit box turned 45 degrees about y reaches sqrt(2)/2 along x and z.
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0));
    const eng::Bounds box = eng::render::WorldBox({glm::vec3(0.0f), glm::vec3(0.5f)}, turned);
    EXPECT_NEAR(box.extents.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(box.extents.y, 0.5f, 1e-4f);
    const eng::render::ViewVolume cube; // identity: the cube [-1, 1]^3
    EXPECT_TRUE(cube.MaySee({glm::vec3(1.4f, 0, 0), glm::vec3(0.5f)}));
    EXPECT_FALSE(cube.MaySee({glm::vec3(1.6f, 0, 0), glm::vec3(0.5f)}));
    EXPECT_FALSE(cube.MaySee({glm::vec3(0, 0, -2.0f), glm::vec3(0.5f)}));
}

TEST(BelowGroundTest, OnlyMeshesThatReachBelowTheGroundTakeTheCutPass) {
    struct Case {
        const char* name;
        PrimitiveMesh mesh;
        glm::vec3 position, scale;
        bool crossing;
    };
    const Case cases[] = {
        {"box standing on the ground", PrimitiveMesh::Box, {0, 0.5f, 0}, glm::vec3(1.0f), false},
        {"box sunk halfway", PrimitiveMesh::Box, {1, 0.0f, 0}, glm::vec3(1.0f), true},
        {"tall cylinder standing", PrimitiveMesh::Cylinder, {2, 2.0f, 0}, {1, 2, 1}, false},
        {"cone standing", PrimitiveMesh::Cone, {3, 0.25f, 0}, glm::vec3(0.5f), false},
        {"sphere resting, a sliver sunk", PrimitiveMesh::Sphere, {4, 0.48f, 0}, glm::vec3(1.0f), false},
        {"flat box sunk", PrimitiveMesh::Box, {5, -0.1f, 0}, {3, 0.1f, 3}, true},
    };
    CullScene s;
    for (const Case& c : cases) {
        AddMesh(s.engine, c.name, {.mesh = c.mesh, .position = c.position, .scale = c.scale});
    }
    s.Collect();
    for (const Case& c : cases) {
        EXPECT_EQ(HasAtX(s.frame.crossing, c.position.x), c.crossing) << c.name;
        EXPECT_EQ(HasAtX(s.frame.above, c.position.x), !c.crossing) << c.name;
    }
}

// A behaviour that changes a renderer in its OnFrame, before the frame is drawn.
struct FrameAction : eng::Behaviour {
    std::function<void()> action;
    void OnFrame() override {
        if (action) {
            action();
            action = nullptr;
        }
    }
};

TEST(RendererSet, ARendererIsDrawnExactlyWhileItIsEnabledAndNotDestroyed) {
    CullScene s;
    eng::MeshRenderer* a = AddMesh(s.engine, "A", {.position = {-1, 0.5f, 0}});
    eng::MeshRenderer* b = AddMesh(s.engine, "B", {.position = {0, 0.5f, 0}});
    eng::MeshRenderer* c = AddMesh(s.engine, "C", {.position = {1, 0.5f, 0}});
    auto* actor = s.engine.CreateGameObject("Actor")->AddComponent<FrameAction>();
    std::vector<std::vector<float>> drawn; // x of every drawn box, frame by frame
    s.engine.drawHook = [&] {
        s.Collect();
        std::vector<float> xs;
        for (const auto& inst : s.frame.above[eng::render::MeshIndex(PrimitiveMesh::Box)]) {
            xs.push_back(inst.model[3].x);
        }
        std::sort(xs.begin(), xs.end());
        drawn.push_back(xs);
    };
    s.engine.Frame(0.02f);
    actor->action = [&] {
        a->SetEnabled(false);
        s.engine.Destroy(c->gameObject()); // still drawn never again: it is on its way out
    };
    s.engine.Frame(0.02f);
    actor->action = [&] { a->SetEnabled(true); };
    s.engine.Frame(0.02f);
    actor->action = [&] {
        b->gameObject()->SetActive(false);
        a->SetEnabled(false);
        a->SetEnabled(true);
    };
    s.engine.Frame(0.02f);
    actor->action = [&] { b->gameObject()->SetActive(true); };
    s.engine.Frame(0.02f);
    const std::vector<std::vector<float>> expected = {{-1, 0, 1}, {0}, {-1, 0}, {-1}, {-1, 0}};
    EXPECT_EQ(drawn, expected);
    EXPECT_LE(eng::MeshRenderer::Enabled().capacityInUse(), 3u) << "holes are closed by the walks";
}

} // namespace
