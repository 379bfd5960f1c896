// The members of Murn::Extension that need the engine's objects.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/Extension.h"
#include "framework/MurnMonoHelper.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <limits>

namespace Murn {

namespace {

// The box a primitive mesh fills in its own space (the renderer's unit meshes).
eng::Bounds UnitBounds(eng::PrimitiveMesh mesh) {
    // The second value is half the size, so a cylinder or capsule is 1 wide and 2 high, and a
    // plane or disc has no thickness. The remaining shapes leave the switch for the unit cube at
    // the end.
    switch (mesh) {
    case eng::PrimitiveMesh::Plane:
    case eng::PrimitiveMesh::Disc:
        return {glm::vec3(0.0f), glm::vec3(0.5f, 0.0f, 0.5f)};
    case eng::PrimitiveMesh::Cylinder:
    case eng::PrimitiveMesh::Capsule:
        return {glm::vec3(0.0f), glm::vec3(0.5f, 1.0f, 0.5f)};
    case eng::PrimitiveMesh::Box:
    case eng::PrimitiveMesh::Cone:
    case eng::PrimitiveMesh::Sphere:
        break;
    }
    return {glm::vec3(0.0f), glm::vec3(0.5f)};
}

// The renderer's box in world space: the corners of its mesh's own box, carried by the
// object's transform, boxed again along the world axes.
eng::Bounds WorldBounds(const eng::MeshRenderer& renderer) {
    eng::Bounds local = UnitBounds(renderer.mesh);
    // A mesh set through a filter takes the place of the primitive, so its own bounds replace the
    // unit box.
    if (const auto* filter = renderer.gameObject()->GetComponent<eng::MeshFilter>(); filter && filter->mesh) {
        local = filter->mesh->bounds();
    }
    const glm::mat4 world = renderer.transform().localToWorldMatrix();
    // Starting from the opposite extremes lets the first corner set both bounds.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the counter choose the sides: corner 5 is binary 101 and gives (1,
        // -1, 1). All eight are needed because rotation can make any of them the outermost; a unit
        // box turned 45 degrees about y grows from 0.5 to about 0.707 in x and z.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(world * glm::vec4(local.center + sign * local.extents, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return eng::Bounds::FromMinMax(lo, hi);
}

} // namespace

MurnTransform Extension::ToMurnTransform(const eng::Transform& transform) {
    return MurnTransform{transform.position(), transform.rotation(), transform.localScale()};
}

MurnTransform Extension::ToLocalMurnTransform(const eng::Transform& transform) {
    return MurnTransform{transform.localPosition(), transform.localRotation(), transform.localScale()};
}

void Extension::ToTransform(const MurnTransform& snapshot, eng::Transform& transform) {
    transform.SetPosition(snapshot.position);
    transform.SetRotation(snapshot.rotate);
    transform.SetLocalScale(snapshot.scale);
}

void Extension::ToLocalTransform(const MurnTransform& snapshot, eng::Transform& transform) {
    transform.SetLocalPosition(snapshot.position);
    transform.SetLocalRotation(snapshot.rotate);
    transform.SetLocalScale(snapshot.scale);
}

void Extension::SetActive(eng::GameObject* go, bool isActive, float delay, std::function<void()> complete) {
    // This class has no instances that could wait out the delay, so the shared helper object takes
    // the job.
    MurnMonoHelper::Instance()->SetActive(go, isActive, delay, std::move(complete));
}

void Extension::DrawLineTo(const eng::Transform& transform, glm::vec3 dir, glm::vec4 color) {
    if (DebugLineHook) {
        const glm::vec3 from = transform.position();
        // dir is an offset whose length counts: the line ends exactly at from + dir.
        DebugLineHook(from, from + dir, color);
    }
}

eng::RaycastHit Extension::GetHitFromMouse(const eng::Camera& camera, uint32_t layerMask) {
    glm::vec3 origin(0.0f);
    glm::vec3 direction(0.0f);
    camera.ScreenPointToRay(eng::Input::Get().pointerPosition(), origin, direction);
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(origin, direction, hit, eng::Physics::kInfinity, layerMask)) {
        // A fresh record is returned on a miss, so the result does not depend on what the ray test
        // left in hit.
        return eng::RaycastHit{};
    }
    return hit;
}

bool Extension::IsVisibleFrom(const eng::MeshRenderer& renderer, const eng::Camera& camera) {
    const glm::mat4 m = camera.ProjectionMatrix(eng::Input::kLogicalSize.x / eng::Input::kLogicalSize.y) *
                        camera.ViewMatrix();
    // glm stores matrices by column, so a row is gathered from the same place in all four columns.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // The view volume's planes, facing inwards: left, right, bottom, top, near, far.
    const std::array<glm::vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                             row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    const eng::Bounds box = WorldBounds(renderer);
    for (const glm::vec4& plane : planes) {
        const glm::vec3 n(plane);
        // The box's corner furthest along the plane's inward normal.
        const glm::vec3 far = box.center + glm::sign(n) * box.extents;
        // If even this corner is behind the plane, the whole box is. A box exactly on the plane
        // still counts as visible.
        if (glm::dot(n, far) + plane.w < 0.0f) {
            return false;
        }
    }
    // No single plane has the box wholly outside. That is a cautious answer: a large box beyond a
    // corner of the view can pass although no part of it is in the picture.
    return true;
}

bool Extension::InArea(const eng::GameObject& obj, glm::vec3 direction, bool navMesh) {
    if (navMesh) {
        return false; // no navigation mesh, so no edge near any point
    }
    const glm::vec3 p = obj.transform().position() + direction;
    uint32_t defaultLayers = eng::Physics::kAllLayers;
    // A negative index means that no layer has this name, and then every layer stays in the mask.
    // The check also keeps the shift below from using a negative count.
    if (const int ignore = eng::Physics::NameToLayer("Ignore Raycast"); ignore >= 0) {
        defaultLayers &= ~(1u << static_cast<uint32_t>(ignore));
    }
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(p, glm::vec3(0.0f, -1.0f, 0.0f), hit, 10.0f, defaultLayers) || !hit.collider) {
        return false;
    }
    const eng::GameObject* ground = hit.collider->gameObject();
    const int ball = eng::Physics::NameToLayer("Ball");
    // The tag is tested on its own, so tagged ground counts whatever its layer, even when no layer
    // is named "Ball".
    return (ball >= 0 && ground->layer() == ball) || ground->CompareTag("Plane");
}

} // namespace Murn
