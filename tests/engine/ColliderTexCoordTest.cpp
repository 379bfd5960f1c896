// Ray casts onto primitive colliders report the texture coordinate of the hit point as the
// matching primitive mesh wraps its texture, through the collider's pose, scale and centre.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/graphics/PrimitiveTexCoord.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

namespace {

using glm::vec2;
using glm::vec3;

struct ColliderTexCoord : ::testing::Test {
    eng::Engine engine;
    eng::PhysicsWorld world;

    eng::GameObject* Object(vec3 position, vec3 scale, vec3 euler = vec3(0.0f)) {
        eng::GameObject* go = engine.CreateGameObject("target");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        go->transform().SetEulerAngles(euler);
        return go;
    }
    static vec2 Hit(vec3 from, vec3 direction) {
        eng::RaycastHit hit;
        EXPECT_TRUE(eng::Physics::Raycast(from, direction, hit));
        return hit.textureCoord;
    }
};

TEST_F(ColliderTexCoord, BoxFacesShowTheWholeTextureThroughScaleCentreAndTurn) {
    eng::GameObject* go = Object({10, 0, 0}, {4, 0.2f, 2});
    go->AddComponent<eng::BoxCollider>();
    struct Case {
        vec3 from, direction;
        vec2 uv;
    };
    const Case cases[] = {
        {{11, 5, 0.5f}, {0, -1, 0}, {0.75f, 0.75f}}, // top: x and z over the face
        {{9, 5, -0.5f}, {0, -1, 0}, {0.25f, 0.25f}},
        {{10.5f, 0.05f, -5}, {0, 0, 1}, {0.625f, 0.75f}}, // front (across z): x and y
        {{15, -0.05f, 0.5f}, {-1, 0, 0}, {0.75f, 0.25f}}, // side (across x): z and y
    };
    for (const Case& c : cases) {
        const vec2 uv = Hit(c.from, c.direction);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-3f) << c.from.x << "," << c.from.z;
        EXPECT_NEAR(uv.y, c.uv.y, 1e-3f) << c.from.x << "," << c.from.z;
    }

    // A collider off centre and turned a quarter about y: the texture turns with it.
    auto* box = go->GetComponent<eng::BoxCollider>();
    box->SetCenter({0, 1, 0});
    go->transform().SetEulerAngles({0, 90, 0});
    eng::Physics::SyncTransforms();
    const vec2 turned = Hit({10.5f, 5, -0.5f}, {0, -1, 0});
    const vec2 local = eng::PrimitiveTextureCoord(
        eng::PrimitiveMesh::Box, go->transform().InverseTransformPoint({10.5f, 0.3f, -0.5f}) - vec3(0, 1, 0));
    EXPECT_NEAR(turned.x, local.x, 1e-3f);
    EXPECT_NEAR(turned.y, local.y, 1e-3f);
    EXPECT_NEAR(turned.x, 0.625f, 1e-3f); // local x runs along world -z after the turn
}

TEST_F(ColliderTexCoord, RoundCollidersWrapTheTextureAroundTheirAxis) {
    Object({0, 0, 0}, vec3(2.0f))->AddComponent<eng::SphereCollider>();
    const vec2 side = Hit({5, 0, 0}, {-1, 0, 0}); // +x, on the equator
    EXPECT_NEAR(side.x, 0.5f, 1e-3f);
    EXPECT_NEAR(side.y, 0.5f, 1e-3f);
    EXPECT_NEAR(Hit({0, 5, 0}, {0, -1, 0}).y, 1.0f, 1e-3f); // the pole is the top row

    // A cylinder lying along x: v runs along its length.
    auto* cylinder = Object({20, 0, 0}, vec3(1.0f))->AddComponent<eng::CylinderCollider>();
    cylinder->SetDirection(0);
    cylinder->SetHeight(4.0f);
    eng::Physics::SyncTransforms();
    EXPECT_NEAR(Hit({21, 5, 0}, {0, -1, 0}).y, 0.75f, 1e-3f);
    EXPECT_NEAR(Hit({19, 5, 0}, {0, -1, 0}).y, 0.25f, 1e-3f);
}

TEST(PrimitiveTexCoord, FlatMeshesSpreadTheTextureOverTheirTopAndClampOutside) {
    EXPECT_EQ(eng::PrimitiveTextureCoord(eng::PrimitiveMesh::Plane, {-0.5f, 0, 0.5f}), vec2(0, 1));
    EXPECT_EQ(eng::PrimitiveTextureCoord(eng::PrimitiveMesh::Disc, {0.25f, 0, 0}), vec2(0.75f, 0.5f));
    EXPECT_EQ(eng::PrimitiveTextureCoord(eng::PrimitiveMesh::Plane, {3, 0, -3}), vec2(1, 0));
}

} // namespace
