#pragma once
// A snapshot of a scene object's placement, to store and put back later (for instance a pose
// to return to). Which space each part is in depends on who took the snapshot.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Murn {

struct MurnTransform {
    glm::vec3 position{0.0f};
    glm::quat rotate{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

} // namespace Murn
