#pragma once
// What a view can see, for leaving out what cannot show in it: the camera's frustum for the
// picture (drawing and animation culling ask the same question), the light's box for the
// shadow map. Objects are judged by a world box that is never smaller than what they draw, so
// nothing that shows is left out.
#include "engine/physics/Bounds.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace eng {

// The box that holds `local` (a box in an object's own space) once moved by `model`.
[[nodiscard]] Bounds WorldBox(const Bounds& local, const glm::mat4& model);

class ViewVolume {
public:
    // Everything a view-projection matrix (clip z in [-1, 1]) maps inside its clip volume.
    // An identity matrix sees the cube [-1, 1]^3.
    explicit ViewVolume(const glm::mat4& viewProjection = glm::mat4(1.0f));
    // False only when the box lies wholly outside one of the volume's planes.
    [[nodiscard]] bool MaySee(const Bounds& box) const;
    // Inside where dot(plane.xyz, p) + plane.w >= 0: left, right, bottom, top, near, far.
    [[nodiscard]] const std::array<glm::vec4, 6>& planes() const { return _planes; }

private:
    std::array<glm::vec4, 6> _planes{};
};

} // namespace eng
