/*
 * Builds the light's orthographic view-projection around the part of the camera's view that needs
 * shadows. Eight corner points of that view are turned into light space and enclosed in a square
 * box, which is then deepened towards the light. The directions passed in must not be zero, since
 * they are normalized.
 */
#include "render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace eng::render {

glm::mat4 FitShadowMatrix(const CameraView& camera, float aspect, const glm::vec3& lightDirection,
                          const ShadowFitSettings& s) {
    const glm::vec3 dir = glm::normalize(lightDirection);
    const glm::vec3 fwd = glm::normalize(camera.forward);
    const glm::vec3 up = glm::normalize(camera.up);
    const glm::vec3 right = glm::cross(up, fwd); // left-handed: x right = y up x z forward
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float farDist = std::min(camera.farClip, s.maxDistance);

    glm::vec3 points[8];
    int n = 0;
    for (float sy : {-1.0f, 1.0f}) {
        for (float sx : {-1.0f, 1.0f}) {
            // Along the corner ray at unit view depth.
            const glm::vec3 ray = fwd + right * (sx * tanHalf * aspect) + up * (sy * tanHalf);
            points[n++] = camera.position + ray * camera.nearClip;
            float depth = farDist;
            if (ray.y < 0.0f) {
                // From y = 10 with the ground at -1, a ray that falls 0.5 per unit of depth stops
                // at 11 / 0.5 = 22.
                depth = std::min(depth, (camera.position.y - s.groundLevel) / -ray.y);
            }
            // A camera below the ground level gives a negative depth, which the near clip
            // replaces.
            points[n++] = camera.position + ray * std::max(depth, camera.nearClip);
        }
    }

    // A nearly vertical light is almost parallel to the y axis, which would leave the view without
    // a stable sideways axis.
    const glm::vec3 lightUp = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // With the eye at the origin this is a pure rotation, so light-space positions do not shift as
    // the camera moves.
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), dir, lightUp);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& p : points) {
        const glm::vec3 l = glm::vec3(lightView * glm::vec4(p, 1.0f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    // Square texels, snapped to the texel grid of the light's view.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
    const float texel = extent / static_cast<float>(s.mapSize);
    glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    // With texels of 0.05, a centre at 3.12 drops to 3.10.
    centre = glm::floor(centre / texel) * texel;
    const float half = extent * 0.5f + texel; // one texel of slack for the snap
    const glm::mat4 proj = glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                                           lo.z - s.casterReach, hi.z + 1.0f);
    return proj * lightView;
}

} // namespace eng::render
