#pragma once
// Places its object on a path: at `distance` along it (from the end with `inverse`), shifted
// sideways and upwards by `offsetPosition`, looking along the path with the path's normal as
// up. Walkers and cars move by changing `distance` and snapping again; the tool itself snaps
// only when asked (it does not update on its own by default, so an object made from a template
// can be given its path first).
#include "geometry/PathSceneTool.h"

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

protected:
    void PathUpdated() override { SnapPosition(); }
};

} // namespace Murn::PathCreation
