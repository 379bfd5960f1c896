#include "geometry/PathPositioner.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"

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
    // The path answers in its object's space; the object is placed in the world.
    const eng::Transform& space = creator->transform();
    const glm::quat rotation = space.rotation() * glm::quatLookAtLH(f.direction, f.normal);
    // Rotation and position in one change: walkers snap every physics step.
    transform().SetPositionAndRotation(space.TransformPoint(local), rotation);
}

}  // namespace Murn::PathCreation
