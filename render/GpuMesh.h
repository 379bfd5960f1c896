#pragma once
// A mesh on the GPU: its corner positions, the triangles' indices into them, and a vertex
// array whose per-instance
// attributes (model matrix, colour, flags) read from the frame's shared instance buffer, so
// every copy of the mesh in a pass is one instanced draw call.
#include "render/GlApi.h"
#include "render/PrimitiveGeometry.h"

#include <cstddef>

namespace eng::render {

class GpuMesh {
public:
    explicit GpuMesh(const Geometry& geometry);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws `count` instances whose Instance records start at `firstInstance` in the bound
    // GL_ARRAY_BUFFER-independent `instanceBuffer`.
    void DrawInstanced(GLuint instanceBuffer, std::size_t firstInstance, int count) const;
    [[nodiscard]] int vertexCount() const { return _vertexCount; }
    [[nodiscard]] int indexCount() const { return _indexCount; }

private:
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _ebo = 0;
    int _vertexCount = 0;
    int _indexCount = 0;
};

} // namespace eng::render
