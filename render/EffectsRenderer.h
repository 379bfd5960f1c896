#pragma once
// Draws the scene's see-through effects over the opaque picture: every enabled TrailRenderer as
// a strip turned to the camera, every ParticleSystem's particles as camera-facing squares and
// every TextMesh as glyph quads from the interface's font atlas. Each kind is one triangle list
// in one streamed vertex buffer and one draw call, alpha-blended, depth-tested against the
// scene without writing depth.
//
// Collect builds the geometry without GL (so laying out texts may grow the font atlas before
// it is uploaded); Draw needs a current context.
#include "engine/Engine.h"
#include "render/GlApi.h"
#include "render/SceneCollector.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng::render {

class EffectsRenderer {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Geometry {
        std::vector<Vertex> trails, particles, texts;
        void Clear();
    };

    explicit EffectsRenderer(GlslDialect dialect);
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    // This frame's effects of the engine, seen from `camera` (nothing without a camera).
    static void Collect(const Engine& engine, const CameraView& camera, Geometry& out);
    void Collect(const Engine& engine, const CameraView& camera) { Collect(engine, camera, _geometry); }

    // Draws what was collected into the bound framebuffer and viewport; `fontTexture` is the
    // uploaded font atlas. Leaves blending off and depth writes on. Returns the number of
    // draw calls.
    int Draw(const glm::mat4& viewProjection, GLuint fontTexture);

    [[nodiscard]] const Geometry& geometry() const { return _geometry; }

private:
    int DrawRange(std::size_t first, std::size_t count, bool coverage);

    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0;
    std::size_t _capacity = 0; // vertices the buffer holds
    Geometry _geometry;
    std::vector<Vertex> _staging;
};

} // namespace eng::render
