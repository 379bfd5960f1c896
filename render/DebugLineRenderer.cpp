/*
 * Draws the collected debug lines as one batch. The constructor records the vertex layout once;
 * Draw turns each line into two vertices of one colour, uploads them and issues a single call. A
 * current GL context is needed from construction to destruction.
 */
#include "render/DebugLineRenderer.h"

#include "engine/graphics/DebugLines.h"

#include <cstddef>

namespace eng::render {

DebugLineRenderer::DebugLineRenderer(GlslDialect dialect)
    : _program("debug_line.vert.glsl", "debug_line.frag.glsl", dialect) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    // The vertex array keeps the buffer bound at this call, so _vbo has to be bound before it.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

DebugLineRenderer::~DebugLineRenderer() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

int DebugLineRenderer::Draw(const glm::mat4& viewProjection) {
    const DebugLines& lines = DebugLines::Get();
    if (!lines.visible || lines.lines().empty()) {
        return 0;
    }
    _vertices.clear();
    for (const DebugLine& l : lines.lines()) {
        _vertices.push_back({l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b, l.color.a});
        _vertices.push_back({l.to.x, l.to.y, l.to.z, l.color.r, l.color.g, l.color.b, l.color.a});
    }
    glBindVertexArray(_vao);
    // Binding the vertex array does not restore this binding, which glBufferData writes to.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    _program.Use();
    _program.Set("uViewProjection", viewProjection);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Lines are tested against the depth buffer but leave it unchanged, so they hide nothing drawn
    // later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_vertices.size()));
    glDisable(GL_BLEND);
    // Depth writes must be back on, or a later depth clear would do nothing. The stencil test
    // stays off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
    return 1;
}

} // namespace eng::render
