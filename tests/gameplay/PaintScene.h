#pragma once
// A paintable board under a camera, with physics, for the paint tests (headless and drawn):
// a box 4 x 0.2 x 4 at the origin, its top at y = 0.1, seen from above and behind.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UITextures.h"
#include "gameplay/Paint.h"

#include <glm/vec3.hpp>

namespace painttest {

struct PaintScene {
    eng::Engine engine;
    eng::PhysicsWorld world;
    eng::Camera* camera = nullptr;
    eng::MeshRenderer* board = nullptr;
    Paint* paint = nullptr;

    explicit PaintScene(int brushCount = 3) {
        eng::GameObject* cam = engine.CreateGameObject("Camera");
        cam->transform().SetPosition({0, 10, -10});
        cam->transform().SetEulerAngles({45, 0, 0});
        camera = cam->AddComponent<eng::Camera>();

        eng::GameObject* go = engine.CreateGameObject("Board");
        go->transform().SetLocalScale({4, 0.2f, 4});
        board = go->AddComponent<eng::MeshRenderer>();
        board->color = {0.9f, 0.9f, 0.9f, 1.0f};
        go->AddComponent<eng::BoxCollider>();

        paint = go->AddComponent<Paint>();
        paint->targetMaterial = board;
        paint->mainCam = camera;
        paint->color = {1, 0, 0, 1};
        paint->brushScale = {0.2f, 0.2f};
        for (int i = 0; i < brushCount; ++i) {
            paint->brushes.push_back(eng::UITextures::Get().Find(i % 2 ? "Circle" : "Splat"));
        }
    }

    // The screen point of a point on the board's top.
    [[nodiscard]] glm::vec2 ScreenOf(glm::vec3 point) const {
        return glm::vec2(camera->WorldToScreenPoint(point));
    }
};

} // namespace painttest
