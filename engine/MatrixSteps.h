#pragma once
// glm's own matrix steps written out, for the world matrices every moved object needs each
// frame: optimised across files, the release build leaves glm's 4x4 product, translate, scale
// and quaternion-to-matrix as calls, several per matrix. These are the very operations glm does,
// in its order (sums left to right, a zero times a value kept, since it keeps the value's sign
// on the zero), so the matrices are the same to the bit (the release build contracts no
// multiply-add).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng::matrixsteps {

// glm's a * b.
[[gnu::always_inline]] inline glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            r[i][k] = a[0][k] * b[i][0] + a[1][k] * b[i][1] + a[2][k] * b[i][2] + a[3][k] * b[i][3];
        }
    }
    return r;
}

// glm::translate(glm::mat4(1), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1), s).
[[gnu::always_inline]] inline glm::mat4 TranslateRotateScale(const glm::vec3& p, const glm::quat& q,
                                                             const glm::vec3& s) {
    const glm::mat4 identity(1.0f);
    glm::mat4 t = identity;
    for (int k = 0; k < 4; ++k) {
        t[3][k] = identity[0][k] * p.x + identity[1][k] * p.y + identity[2][k] * p.z + identity[3][k];
    }
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    glm::mat4 r(1.0f);
    r[0][0] = 1.0f - 2.0f * (qyy + qzz);
    r[0][1] = 2.0f * (qxy + qwz);
    r[0][2] = 2.0f * (qxz - qwy);
    r[1][0] = 2.0f * (qxy - qwz);
    r[1][1] = 1.0f - 2.0f * (qxx + qzz);
    r[1][2] = 2.0f * (qyz + qwx);
    r[2][0] = 2.0f * (qxz + qwy);
    r[2][1] = 2.0f * (qyz - qwx);
    r[2][2] = 1.0f - 2.0f * (qxx + qyy);
    glm::mat4 scale;
    for (int k = 0; k < 4; ++k) {
        scale[0][k] = identity[0][k] * s.x;
        scale[1][k] = identity[1][k] * s.y;
        scale[2][k] = identity[2][k] * s.z;
        scale[3][k] = identity[3][k];
    }
    return Multiply(Multiply(t, r), scale);
}

} // namespace eng::matrixsteps
