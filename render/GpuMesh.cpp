/*
 * Uploads a mesh's positions and indices once into static buffers, then draws many copies of it
 * with one instanced call. The vertex array remembers the position layout and the index buffer,
 * whereas the per-instance attributes are only switched on in the constructor and get their source
 * at each draw. Construction, drawing and destruction all issue GL calls, so each needs a current
 * context.
 */
#include "render/GpuMesh.h"

#include "render/SceneCollector.h"

namespace eng::render {

GpuMesh::GpuMesh(const Geometry& geometry)
    : _vertexCount(static_cast<int>(geometry.positions.size())),
      _indexCount(static_cast<int>(geometry.indices.size())) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.positions.size() * sizeof(glm::vec3)),
                 geometry.positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer call captures the buffer bound to GL_ARRAY_BUFFER, so _vbo has to be bound at
    // this moment; later binds of that target leave location 0 alone.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    // The element buffer binding is part of the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    // Locations 1-4 model matrix columns, 5 colour, 6 flags: one step per instance.
    for (GLuint loc = 1; loc <= 6; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_ebo);
    glDeleteBuffers(1, &_vbo);
}

void GpuMesh::DrawInstanced(GLuint instanceBuffer, std::size_t firstInstance, int count) const {
    if (count <= 0 || _indexCount == 0) {
        return;
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // No base-instance draws in GLES 3.0: the attribute pointers move to the batch instead.
    const std::size_t base = firstInstance * sizeof(Instance);
    constexpr GLsizei stride = sizeof(Instance);
    for (GLuint col = 0; col < 4; ++col) {
        // Each matrix column fills one vec4 location: with firstInstance 3 and col 2, location 3
        // starts 32 bytes into the model matrix of the fourth record.
        glVertexAttribPointer(
            1 + col, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(Instance, model) + col * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace eng::render
