#pragma once
// The light's view of the part of the world the camera sees, for the shadow map. The box is
// fitted to the camera's view down to the ground (rays that miss the ground stop at the shadow
// distance), reaches back towards the light so that tall casters outside the view still throw
// their shadows into it, and moves in whole shadow-map texels so edges do not crawl as the
// camera glides.
#include "render/SceneCollector.h"

#include <glm/mat4x4.hpp>

namespace eng::render {

struct ShadowFitSettings {
    float maxDistance = 80.0f; // no shadows farther than this along the view
    float groundLevel = -1.0f; // the lowest receiver the view needs shadows on
    float casterReach = 40.0f; // how far towards the light casters are caught
    int mapSize = 1024;
};

// Light view-projection (clip space of an orthographic LH projection, z in [-1, 1]).
[[nodiscard]] glm::mat4 FitShadowMatrix(const CameraView& camera, float aspect,
                                        const glm::vec3& lightDirection,
                                        const ShadowFitSettings& settings = {});

} // namespace eng::render
