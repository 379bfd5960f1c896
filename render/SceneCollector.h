#pragma once
// Gathers what one frame draws from the engine's objects, without touching GL: every enabled
// MeshRenderer sorted into the passes the hole's look needs, grouped by mesh for instanced
// drawing, with the camera and the light. Transforms moved by physics are taken where the
// motion interpolator says they are drawn.
//
// Passes (the renderer draws them in this order):
//   interiors  holeInterior meshes. Those at ground level or above are openings: their
//              footprint is marked in the stencil buffer and the inside of the hole (a dark
//              well under a disc, the inner side of a cylinder) is drawn within it. Those
//              below the ground (water, a floor) are drawn only where an opening shows them;
//   ground     isGround meshes, drawn where the stencil is not marked: the hole cuts them;
//   above      opaque meshes that lie wholly above the ground: drawn once;
//   crossing   opaque meshes that reach below the ground: drawn whole inside the hole's
//              footprint and cut at ground level everywhere else, so nothing under the ground
//              shows except through the hole;
//   transparent  colour alpha < 1, drawn last, back to front;
//   casters    castShadows meshes (not ground, not the hole) for the shadow map.
//   painted    meshes that show a texture over their colour (drawn again over the opaque ones).
//
// The main passes hold only what may show in the camera's view; the casters
// are all gathered, with their world boxes, and left to CullCasters once the shadow map's box is
// known, since a caster outside the view can still throw its shadow into it. Every renderer is
// walked once, from the renderers' enabled set.
#include "engine/Engine.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/PrimitiveGeometry.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng::render {

class MotionInterpolator;
struct RuntimeMeshScene;

// One drawn copy of a mesh, laid out as the instance attributes of the mesh shader.
struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 params{0.0f}; // x: receives shadows (0/1)
};

using MeshBatches = std::array<std::vector<Instance>, kPrimitiveMeshCount>;

struct TransparentItem {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Instance instance;
    float viewDepth = 0.0f;
    bool crossing = false;
};

struct InteriorItem {
    PrimitiveMesh mesh = PrimitiveMesh::Disc;
    glm::mat4 model{1.0f};
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    bool opening = true;
};

struct PaintedItem {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    int texture = 0;
    bool ground = false;
    glm::mat4 model{1.0f};
};

struct CameraView {
    bool present = false;
    glm::mat4 view{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
    float fieldOfView = 50.0f, nearClip = 0.3f, farClip = 300.0f;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
};

struct LightView {
    bool present = false;
    glm::vec3 direction{0.3f, -1.0f, 0.4f}; // the way the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float ambient = 0.45f;
    bool shadows = false;
};

struct FrameScene {
    CameraView camera;
    LightView light;
    std::vector<InteriorItem> interiors;
    MeshBatches ground, above, crossing;
    std::vector<TransparentItem> transparent; // sorted far to near
    MeshBatches casters;
    std::array<std::vector<Bounds>, kPrimitiveMeshCount> casterBoxes; // world boxes, as casters
    std::vector<PaintedItem> painted;
    int rendererCount = 0;
    int culledCount = 0; // renderers left out of the main passes: not in the view

    void Clear();
};

// How far below y = 0 a mesh's bounds may reach and still count as lying on the ground: resting
// bodies sink a little into it, and that sliver is hidden by the ground anyway.
inline constexpr float kGroundTolerance = 0.05f;

// The camera's view-projection as the renderer draws it (the 9:16 picture's aspect).
[[nodiscard]] glm::mat4 CameraViewProjection(const CameraView& camera);

// Fills `out` from the enabled MeshRenderers, the current camera and light. `motion` may be
// null (no interpolation); otherwise what moves in physics steps (transforms with a Rigidbody,
// the camera) is tracked in it and drawn where it says. Renderers that draw a run-time mesh go
// to `runtime` (left out when it is null). Without a camera nothing is left out of the view.
void CollectScene(const Engine& engine, MotionInterpolator* motion, FrameScene& out,
                  RuntimeMeshScene* runtime = nullptr);

// Drops the casters (primitive and run-time) that lie wholly outside the shadow map's box.
void CullCasters(const glm::mat4& lightViewProjection, FrameScene& scene,
                 RuntimeMeshScene* runtime = nullptr);

} // namespace eng::render
