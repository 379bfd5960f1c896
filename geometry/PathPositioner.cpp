#include "geometry/PathPositioner.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Murn::PathCreation {

namespace {
bool SameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}
} // namespace

void PathPositioner::SnapPosition() {
    if (PathCreator* creator = pathCreator.Get()) {
        Snap(*creator, creator->path());
    }
}

bool PathPositioner::MoveAlong(float step) {
    PathCreator* creator = pathCreator.Get();
    if (!creator) {
        return false;
    }
    const VertexPath& vp = creator->path();
    const float d = distance + step;
    // Below the length std::fmod gives d itself, exactly; the library call is for the rest.
    distance = d >= 0.0f && d < vp.length ? d : std::fmod(d, vp.length);
    Snap(*creator, vp);
    return true;
}

void PathPositioner::Snap(PathCreator& creator, const VertexPath& vp) {
    const float d = inverse ? vp.length - distance : distance;
    const float t = vp.length > 0.0f ? d / vp.length : 0.0f;
    const PathPose pose = vp.GetPose(t, EndOfPathInstruction::Stop, _segment);
    const PathFrame& f = pose.frame;
    const glm::vec3 local = f.point + f.right * offsetPosition.x + f.normal * offsetPosition.y;
    // The path answers in its object's space; the object is placed in the world. Level paths
    // mostly sit untransformed at the root, where the two spaces are one.
    const eng::Transform& space = creator.transform();
    const bool identity = !space.parent() && space.localPosition() == glm::vec3(0.0f) &&
                          space.localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                          space.localScale() == glm::vec3(1.0f);
    eng::Transform& own = transform();
    if (!identity) {
        own.SetPositionAndRotation(space.TransformPoint(local), space.rotation() * pose.rotation);
        return;
    }
    if (own.parent()) {
        own.SetPositionAndRotation(local, pose.rotation);
        return;
    }
    // Along a straight road the rotation is the same step after step: setting it again would
    // store the same normalised value, so the position alone is set (one change either way:
    // walkers snap every physics step).
    if (SameBits(pose.rotation, _placedLook) && SameBits(own.localRotation(), _placedRotation)) {
        own.SetLocalPosition(local);
        return;
    }
    own.SetPositionAndRotation(local, pose.rotation);
    _placedLook = pose.rotation;
    _placedRotation = own.localRotation();
}

} // namespace Murn::PathCreation
