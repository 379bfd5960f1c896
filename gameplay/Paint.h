#pragma once
// Painting onto an object with taps: a tap that hits the object stamps the brush images, one
// after another 0.02 s apart, at the touched point of its texture, all turned by one random
// angle. The paint builds up in a 1024 x 1024 render texture that the object shows; the GPU
// does the blending (the brush shader, render/shaders/brush.frag.glsl) through texture passes
// (engine/graphics/TexturePasses.h). Headless the passes draw nothing, but the stamps are
// recorded all the same, so the paint's state can be checked without a window.
#include "engine/Routine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

// One brush image applied by a stamp: what the brush shader was given for it.
struct PaintPass {
    int brush = 0; // texture id
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    float angle = 0.0f; // degrees
    double time = 0.0;  // game time of the pass
};

namespace eng {
struct RaycastHit;
}

class Paint : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    static constexpr int kTextureSize = 1024;
    static constexpr float kStampInterval = 0.02f;

    [[nodiscard]] const char* TypeName() const override { return "Paint"; }

    // The painted object's renderer: its main texture becomes the paint.
    eng::Ref<eng::MeshRenderer> targetMaterial;
    // The brush shader and its inputs; the stamp sets them before every pass.
    eng::Material paintMaterial{"brush", {}, {}, {}};
    eng::Ref<eng::Camera> mainCam; // null: the current camera
    std::vector<int> brushes;      // texture ids, applied in order
    glm::vec4 color{1.0f};
    glm::vec2 brushScale{0.1f}; // x: the brush's size as a share of the texture

    // Stamps at a texture coordinate (each 0..1); returns at once, the stamp runs over the
    // following frames.
    void UVPaint(glm::vec2 uvPosition, glm::vec4 stampColor);
    // Clears both paint textures to transparent black.
    void Release();

    [[nodiscard]] int paintTexture() const { return _paintTexture; }
    [[nodiscard]] int paintTexture1() const { return _paintTexture1; }
    // Every pass since the last Release, oldest first.
    [[nodiscard]] const std::vector<PaintPass>& passes() const { return _passes; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    eng::Routine Stamp(glm::vec2 uv, glm::vec4 stampColor, float angle);
    // Whether the tap's hit is on the painted object (its own collider or one in its hierarchy).
    [[nodiscard]] bool HitsPaintedObject(const eng::RaycastHit& hit) const;

    int _texture = 0;
    int _paintTexture = 0;
    int _paintTexture1 = 0;
    std::vector<PaintPass> _passes;
};
