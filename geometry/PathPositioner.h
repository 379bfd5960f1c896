#pragma once
// Places its object on a path: at `distance` along it (from the end with `inverse`), shifted
// sideways and upwards by `offsetPosition`, looking along the path with the path's normal as
// up. Walkers and cars move with MoveAlong every physics step, so a snap starts its search from
// the last one's segment and sets only the position while the rotation stays the same; the tool
// itself snaps only when asked (it does not update on its own by default, so an object made
// from a template can be given its path first).
#include "geometry/PathSceneTool.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace Murn::PathCreation {

class PathPositioner final : public PathSceneTool {
public:
    PathPositioner() { autoUpdate = false; }
    [[nodiscard]] const char* TypeName() const override { return "PathPositioner"; }

    glm::vec2 offsetPosition{0.0f}; // x along the path's right, y along its normal
    float distance = 0.0f;
    bool inverse = false;

    [[nodiscard]] bool HasPath() const { return static_cast<bool>(pathCreator); }
    // Puts the object on its path; nothing without a path.
    void SnapPosition();
    // Moves `step` further along the path, wrapping past its end to its start (as std::fmod
    // wraps the distance), and snaps; false (and nothing done) without a path.
    bool MoveAlong(float step);

protected:
    void PathUpdated() override { SnapPosition(); }

private:
    void Snap(PathCreator& creator, const VertexPath& vp);

    // Where the last snap was, as a hint for the next one (any value is safe: the path checks it).
    int _segment = -1;
    // The rotation last given to the object while it had no parent, and what the object then held
    // (the rotation normalised): while both are unchanged, only the position needs setting.
    glm::quat _placedLook{0.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _placedRotation{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Murn::PathCreation
