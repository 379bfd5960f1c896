/*
 * Turns the current camera, the current light and the enabled renderers into the sorted lists of
 * one FrameScene. CollectScene empties the previous frame's lists and reads the camera before the
 * renderers, since both view culling and the depth of transparent items depend on it. CullCasters
 * is a later step that needs the light's matrix and the boxes gathered here; it trims the shadow
 * casters alone.
 */
#include "render/SceneCollector.h"

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "render/MotionInterpolator.h"
#include "render/RuntimeMeshes.h"
#include "render/ViewCulling.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng::render {

// Resetting camera and light matters as much as emptying the lists: the collectors only ever set
// present to true and return early when there is nothing to read.
void FrameScene::Clear() {
    camera = {};
    light = {};
    interiors.clear();
    for (int m = 0; m < kPrimitiveMeshCount; ++m) {
        ground[m].clear();
        above[m].clear();
        crossing[m].clear();
        casters[m].clear();
    }
    transparent.clear();
    for (auto& boxes : casterBoxes) {
        boxes.clear();
    }
    painted.clear();
    rendererCount = 0;
    culledCount = 0;
}

namespace {

void CollectCamera(MotionInterpolator* motion, CameraView& out) {
    const Camera* cam = Camera::Current();
    if (!cam || !cam->isActiveAndEnabled()) {
        return;
    }
    const Transform& t = cam->transform();
    glm::vec3 eye = t.position();
    glm::quat rot = t.rotation();
    // DrawPose receives the transform's own pose in eye and rot, and the view below is built from
    // whatever they hold afterwards.
    if (motion) {
        motion->Track(t);
        motion->DrawPose(t, eye, rot);
    }
    out.present = true;
    out.position = eye;
    out.forward = rot * glm::vec3(0, 0, 1);
    out.up = rot * glm::vec3(0, 1, 0);
    // The same view as Camera::ViewMatrix, from the pose that is drawn.
    out.view = glm::lookAtLH(eye, eye + out.forward, out.up);
    out.fieldOfView = cam->fieldOfView;
    out.nearClip = cam->nearClip;
    out.farClip = cam->farClip;
    out.background = cam->backgroundColor;
}

void CollectLight(LightView& out) {
    const Light* light = Light::Current();
    if (!light || !light->isActiveAndEnabled()) {
        return;
    }
    out.present = true;
    const glm::vec3 forward = light->transform().forward();
    // Normalising a vector of almost no length would give NaNs, so such a light shines straight
    // down instead.
    out.direction = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, -1, 0);
    out.color = light->color;
    out.intensity = light->intensity;
    out.ambient = light->ambient;
    out.shadows = light->shadows == LightShadows::Hard;
}

} // namespace

glm::mat4 CameraViewProjection(const CameraView& camera) {
    // The aspect comes from the fixed logical size, not the window, so culling and drawing agree
    // whatever the drawable's shape.
    const float aspect = Input::kLogicalSize.x / Input::kLogicalSize.y;
    return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip) *
           camera.view;
}

void CollectScene(const Engine& /*engine*/, MotionInterpolator* motion, FrameScene& out,
                  RuntimeMeshScene* runtime) {
    out.Clear();
    if (runtime) {
        runtime->Clear();
    }
    CollectCamera(motion, out.camera);
    CollectLight(out.light);
    // Without a camera nothing is drawn, and a caller that only sorts (a test) sees everything.
    const ViewVolume view =
        out.camera.present ? ViewVolume(CameraViewProjection(out.camera)) : ViewVolume(glm::mat4(0.0f));
    // When this is false the volume made from the zero matrix is never asked anything.
    const bool cull = out.camera.present;

    // The renderers of this engine are the enabled ones: a renderer of another engine run was
    // disabled when that run ended.
    MeshRenderer::Enabled().ForEach([&](const MeshRenderer& renderer) {
        const MeshRenderer* r = &renderer;
        ++out.rendererCount;
        const Transform& t = r->transform();
        glm::mat4 model = t.localToWorldMatrix();
        if (motion) {
            if (const Rigidbody* body = r->Body()) {
                motion->Track(body->transform());
                // Multiplying on the left applies the body's offset in world space, after the
                // renderer's own placement.
                model = motion->DrawOffset(body->transform()) * model;
            }
        }
        Instance inst{model, r->color, glm::vec4(r->receiveShadows ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f)};
        if (const MeshFilter* filter = r->Filter()) {
            if (runtime) {
                CollectRuntimeMesh(*r, *filter, inst, cull ? &view : nullptr, *runtime);
            }
            return;
        }

        const int mesh = MeshIndex(r->mesh);
        if (r->holeInterior) {
            // A cylinder opens at its top cap; other meshes where their origin is.
            const float rim =
                r->mesh == PrimitiveMesh::Cylinder ? (model * glm::vec4(0, 1, 0, 1)).y : model[3].y;
            out.interiors.push_back({r->mesh, model, r->color, rim >= -kGroundTolerance});
            return;
        }
        const Bounds box = WorldBox(PrimitiveBounds(r->mesh), model);
        // Both lists grow together, so index i means the same caster in each; CullCasters relies
        // on that. The view test comes afterwards because an unseen object may still cast a
        // visible shadow.
        if (!r->isGround && r->castShadows) {
            out.casters[mesh].push_back(inst);
            out.casterBoxes[mesh].push_back(box);
        }
        if (cull && !view.MaySee(box)) {
            ++out.culledCount;
            return;
        }
        // There is no return here: a textured renderer is also filed in one of the lists below.
        if (r->mainTexture != 0) {
            out.painted.push_back({r->mesh, r->mainTexture, r->isGround, model});
        }
        // Ground leaves before the alpha test, so it stays in the ground list even when its colour
        // is translucent.
        if (r->isGround) {
            out.ground[mesh].push_back(inst);
            return;
        }
        // Only what really reaches below the ground takes the cut pass.
        const bool crossing = box.min().y < -kGroundTolerance;
        if (r->color.a < 0.999f) {
            // This is the distance along the viewing direction, not the straight line to the eye:
            // from an eye at the origin looking along +z, an item at (3, 0, 10) has depth 10.
            const float depth = glm::dot(glm::vec3(model[3]) - out.camera.position, out.camera.forward);
            out.transparent.push_back({r->mesh, inst, depth, crossing});
        } else if (crossing) {
            out.crossing[mesh].push_back(inst);
        } else {
            out.above[mesh].push_back(inst);
        }
    });
    // Farthest first, so that nearer surfaces blend over those behind them. Being stable, the sort
    // keeps equal depths in collection order: depths 4, 9, 9 become 9, 9, 4 with the two nines
    // unswapped.
    std::stable_sort(
        out.transparent.begin(), out.transparent.end(),
        [](const TransparentItem& a, const TransparentItem& b) { return a.viewDepth > b.viewDepth; });
}

void CullCasters(const glm::mat4& lightViewProjection, FrameScene& scene, RuntimeMeshScene* runtime) {
    const ViewVolume light(lightViewProjection);
    for (int m = 0; m < kPrimitiveMeshCount; ++m) {
        auto& casters = scene.casters[m];
        auto& boxes = scene.casterBoxes[m];
        // Survivors are packed to the front in place. Since kept never passes i, no unread element
        // is overwritten: if the second of three casters is out of the light's view, the third
        // moves to slot 1 and both lists shrink to two.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < casters.size(); ++i) {
            if (light.MaySee(boxes[i])) {
                casters[kept] = casters[i];
                boxes[kept] = boxes[i];
                ++kept;
            }
        }
        casters.resize(kept);
        boxes.resize(kept);
    }
    if (runtime) {
        // Each of these items carries its own box, so there is no second list to keep in step.
        std::erase_if(runtime->casters,
                      [&light](const RuntimeMeshItem& item) { return !light.MaySee(item.box); });
    }
}

} // namespace eng::render
