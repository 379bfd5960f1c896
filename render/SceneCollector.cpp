/*
 * Turns the live objects into the per-pass lists of one frame. CollectScene empties the output,
 * reads the camera and the light, then files each MeshRenderer under run-time mesh, hole interior,
 * ground, transparent, crossing or above, in that order of precedence. The camera has to come
 * before the loop, because transparent items measure their depth from it; they are sorted once
 * everything is gathered.
 */
#include "render/SceneCollector.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/Rigidbody.h"
#include "render/MotionInterpolator.h"
#include "render/RuntimeMeshes.h"

namespace eng::render {

// The per-mesh vectors are emptied rather than replaced, so their storage can be reused from frame
// to frame.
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
    rendererCount = 0;
}

namespace {

void CollectCamera(MotionInterpolator* motion, CameraView& out) {
    const Camera* cam = Camera::Current();
    // Leaves the defaults that Clear restored, with present false.
    if (!cam || !cam->isActiveAndEnabled()) {
        return;
    }
    const Transform& t = cam->transform();
    glm::vec3 eye = t.position();
    glm::quat rot = t.rotation();
    if (motion) {
        // The transform is handed to the interpolator before its pose is asked for; DrawPose then
        // works on eye and rot, which already hold the physics pose.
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
    // Normalizing a near-zero vector would give NaN or a meaningless direction, so such a light
    // shines straight down.
    out.direction = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, -1, 0);
    out.color = light->color;
    out.intensity = light->intensity;
    out.ambient = light->ambient;
    out.shadows = light->shadows == LightShadows::Hard;
}

float LargestAxisScale(const glm::mat4& m) {
    // The lengths of the first three columns are the scales along the local axes, whatever the
    // rotation.
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

void CollectScene(const Engine& engine, MotionInterpolator* motion, FrameScene& out, RuntimeMeshScene* runtime) {
    out.Clear();
    if (runtime) {
        runtime->Clear();
    }
    // Asked once per frame, so that a scene without any MeshFilter skips the component lookup for
    // every renderer.
    const bool anyFilters = MeshFilter::LiveCount() > 0;
    CollectCamera(motion, out.camera);
    CollectLight(out.light);

    for (const MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        ++out.rendererCount;
        const Transform& t = r->transform();
        glm::mat4 model = t.localToWorldMatrix();
        if (motion) {
            // The body may sit on a parent. Its offset is multiplied on the left, in world space,
            // so all meshes below one body shift together and keep their places relative to each
            // other.
            if (const Rigidbody* body = r->gameObject()->GetComponentInParent<Rigidbody>()) {
                motion->Track(body->transform());
                model = motion->DrawOffset(body->transform()) * model;
            }
        }
        const int mesh = MeshIndex(r->mesh);
        Instance inst{model, r->color, glm::vec4(r->receiveShadows ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f)};
        if (anyFilters && r->gameObject()->GetComponent<MeshFilter>()) {
            if (runtime) {
                CollectRuntimeMesh(*r, inst, *runtime);
            }
            continue;
        }

        if (r->holeInterior) {
            // A cylinder opens at its top cap; other meshes where their origin is.
            const float rim = r->mesh == PrimitiveMesh::Cylinder ? (model * glm::vec4(0, 1, 0, 1)).y : model[3].y;
            // For a cylinder scaled by 2 in y with its origin at y = -2, the top cap lies at -2 +
            // 2 * 1 = 0, which counts as an opening. With its origin at -3 the rim is at -1, so it
            // is drawn only through an opening.
            out.interiors.push_back({r->mesh, model, r->color, rim >= -kGroundTolerance});
            continue;
        }
        if (r->isGround) {
            out.ground[mesh].push_back(inst);
            continue;
        }
        // Uses a sphere around the origin, so the estimate errs on the low side. With a bounding
        // radius of 0.5, a largest scale of 4 and the origin at y = 1, lowest is 1 - 0.5 * 4 = -1
        // and the mesh counts as crossing, even if it is flat and stays above the ground.
        const float lowest = model[3].y - BoundingRadius(r->mesh) * LargestAxisScale(model);
        const bool crossing = lowest < -kGroundTolerance;
        // Comes before the alpha test, so a see-through mesh casts a shadow as well.
        if (r->castShadows) {
            out.casters[mesh].push_back(inst);
        }
        if (r->color.a < 0.999f) {
            // Distance along the view direction, not straight-line distance; it is negative behind
            // the camera.
            const float depth = glm::dot(glm::vec3(model[3]) - out.camera.position, out.camera.forward);
            out.transparent.push_back({r->mesh, inst, depth, crossing});
        } else if (crossing) {
            out.crossing[mesh].push_back(inst);
        } else {
            out.above[mesh].push_back(inst);
        }
    }
    // Stable, so items of equal depth keep the order they were collected in instead of swapping
    // arbitrarily.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace eng::render
