#pragma once
// Draws the debug overlay's lines (eng::DebugLines) into the 3D view while it is visible:
// depth tested against the scene, so a line behind a house is hidden, and blended with the
// lines' alpha. One streamed buffer, one draw call.
#include "render/GlApi.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace eng::render {

class DebugLineRenderer {
public:
    explicit DebugLineRenderer(GlslDialect dialect);
    ~DebugLineRenderer();
    DebugLineRenderer(const DebugLineRenderer&) = delete;
    DebugLineRenderer& operator=(const DebugLineRenderer&) = delete;

    // Returns the number of draw calls (0 or 1).
    int Draw(const glm::mat4& viewProjection);

private:
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
    };
    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0;
    std::vector<Vertex> _vertices;
};

} // namespace eng::render
