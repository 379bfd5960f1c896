#include "geometry/PathPositioner.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Murn::PathCreation {

void PathPositioner::SnapPosition() {
    PathCreator* creator = pathCreator.Get();
    if (!creator) {
        return;
    }
    const VertexPath& vp = creator->path();
    const float d = inverse ? vp.length - distance : distance;
    const float t = vp.length > 0.0f ? d / vp.length : 0.0f;
    const PathFrame f = vp.GetFrame(t, EndOfPathInstruction::Stop);
    const glm::vec3 local = f.point + f.right * offsetPosition.x + f.normal * offsetPosition.y;
    const glm::quat look = glm::quatLookAtLH(f.direction, f.normal);
    // The path answers in its object's space; the object is placed in the world. Level paths
    // mostly sit untransformed at the root, where the two spaces are one.
    const eng::Transform& space = creator->transform();
    const bool identity = !space.parent() && space.localPosition() == glm::vec3(0.0f) &&
                          space.localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                          space.localScale() == glm::vec3(1.0f);
    // Rotation and position in one change: walkers snap every physics step.
    if (identity) {
        transform().SetPositionAndRotation(local, look);
    } else {
        transform().SetPositionAndRotation(space.TransformPoint(local), space.rotation() * look);
    }
}

} // namespace Murn::PathCreation
