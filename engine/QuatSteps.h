#pragma once
// glm's own quaternion steps written out, for the few places that run them for many objects
// every frame: optimised across files, the release build leaves glm::angleAxis and the turn of
// a vector by a quaternion as calls, and a quaternion or vector returned from a call comes back
// in halves that are stored apart and read again as one (a stall each time). These are the very
// operations glm does, in its order, so the results are the same to the bit (the release build
// contracts no multiply-add).
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::quatsteps {

// glm::angleAxis(radians, axis) for a unit axis along x (0), y (1) or z (2): the two other
// parts are 0 times the sine, which keeps the sine's sign on the zero.
[[gnu::always_inline]] inline glm::quat AngleAboutAxis(float radians, int axis) {
    const float s = std::sin(radians * 0.5f);
    const float c = std::cos(radians * 0.5f);
    const float zero = 0.0f * s;
    return glm::quat(c, axis == 0 ? s : zero, axis == 1 ? s : zero, axis == 2 ? s : zero);
}

// glm's q * v: v + 2 (w (q.xyz x v) + q.xyz x (q.xyz x v)).
[[gnu::always_inline]] inline glm::vec3 Rotate(const glm::quat& q, const glm::vec3& v) {
    const float uvx = q.y * v.z - v.y * q.z;
    const float uvy = q.z * v.x - v.z * q.x;
    const float uvz = q.x * v.y - v.x * q.y;
    const float uuvx = q.y * uvz - uvy * q.z;
    const float uuvy = q.z * uvx - uvz * q.x;
    const float uuvz = q.x * uvy - uvx * q.y;
    return glm::vec3(v.x + ((uvx * q.w) + uuvx) * 2.0f, v.y + ((uvy * q.w) + uuvy) * 2.0f,
                     v.z + ((uvz * q.w) + uuvz) * 2.0f);
}

} // namespace eng::quatsteps
