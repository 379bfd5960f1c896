#pragma once
// A triangle mesh made at run time (roads laid along paths) or read from a content file: the
// counterpart of the primitive meshes for shapes that only exist once the level is built. It
// holds copies of its arrays; every change bumps its version, which is how the renderer knows
// to upload it again. Normals and texture coordinates are kept for the builders that read a
// mesh back (the renderer shades flat and needs positions only).
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    // Copies, like the engine's mesh accessors: editing them changes nothing until set back.
    [[nodiscard]] const std::vector<glm::vec3>& vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<glm::vec3>& normals() const { return _normals; }
    [[nodiscard]] const std::vector<glm::vec2>& uv() const { return _uv; }
    [[nodiscard]] const std::vector<int32_t>& triangles() const { return _triangles; }

    void Clear();
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUVs(std::vector<glm::vec2> uv);
    // Three indices per triangle; throws std::invalid_argument naming the first index that
    // does not point at a vertex.
    void SetTriangles(std::vector<int32_t> triangles);
    // Tangents along the first texture axis, one per vertex (zero where no uv is set).
    void RecalculateTangents();
    void RecalculateBounds();

    [[nodiscard]] const std::vector<glm::vec3>& tangents() const { return _tangents; }
    [[nodiscard]] const Bounds& bounds() const { return _bounds; }
    // Unique for the process; with the version it names one state of the mesh.
    [[nodiscard]] uint64_t id() const { return _id; }
    [[nodiscard]] uint64_t version() const { return _version; }

    // {"vertices": [[x,y,z],...], "triangles": [i,...], "normals": [...], "uv": [[u,v],...]};
    // normals and uv may be left out. Throws std::runtime_error naming `file` and the field.
    [[nodiscard]] static std::shared_ptr<Mesh> FromJson(const nlohmann::json& document,
                                                        const std::string& file);

private:
    void Changed() { ++_version; }

    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<int32_t> _triangles;
    std::vector<glm::vec3> _tangents;
    Bounds _bounds;
    uint64_t _id = 0;
    uint64_t _version = 0;
};

} // namespace eng
