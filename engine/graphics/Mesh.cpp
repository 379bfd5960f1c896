/*
 * Stores a mesh's arrays and checks them on the way in. Each setter replaces one whole array and
 * bumps the version through Changed, but leaves tangents and bounds as they were, so callers run
 * the Recalculate methods after their edits. Vertices go in before triangles, because SetTriangles
 * checks its indices against the vertices already set. FromJson parses a document with the
 * ReadVector helpers and feeds the same setters in that order.
 */
#include "engine/graphics/Mesh.h"

#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {

namespace {
// Atomic, so meshes made on different threads still get different ids. Counting starts at 1.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The length must be exactly N. `where` already names the file and element, so an error reads like
// "a.json: vertices[4]: expected a number at 2".
template <int N> glm::vec<N, float> ReadVector(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array() || value.size() != static_cast<std::size_t>(N)) {
        throw std::runtime_error(where + ": expected an array of " + std::to_string(N) + " numbers");
    }
    glm::vec<N, float> out{0.0f};
    for (int i = 0; i < N; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) {
            throw std::runtime_error(where + ": expected a number at " + std::to_string(i));
        }
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
    return out;
}

template <int N>
std::vector<glm::vec<N, float>> ReadVectors(const nlohmann::json& doc, const char* field,
                                            const std::string& file, bool required) {
    std::vector<glm::vec<N, float>> out;
    const auto it = doc.find(field);
    if (it == doc.end()) {
        // A missing optional field gives an empty list, which FromJson takes as not supplied. A
        // field that is present but not an array throws even when it is optional.
        if (required) {
            throw std::runtime_error(file + ": mesh field \"" + field + "\" is missing");
        }
        return out;
    }
    if (!it->is_array()) {
        throw std::runtime_error(file + ": mesh field \"" + field + "\" must be an array");
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        out.push_back(ReadVector<N>((*it)[i], file + ": " + field + "[" + std::to_string(i) + "]"));
    }
    return out;
}
} // namespace

Mesh::Mesh() : _id(NextMeshId()) {}

// The copy takes a fresh id and its version starts again at 0. With a shared id, two meshes edited
// separately could reach the same id and version with different contents.
Mesh::Mesh(const Mesh& other)
    : name(other.name), _vertices(other._vertices), _normals(other._normals), _uv(other._uv),
      _triangles(other._triangles), _tangents(other._tangents), _bounds(other._bounds), _id(NextMeshId()) {}

// Assignment keeps this mesh's own id and bumps its version instead. Assigning a mesh to itself
// leaves the version alone.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        name = other.name;
        _vertices = other._vertices;
        _normals = other._normals;
        _uv = other._uv;
        _triangles = other._triangles;
        _tangents = other._tangents;
        _bounds = other._bounds;
        Changed();
    }
    return *this;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _triangles.clear();
    _tangents.clear();
    _bounds = {};
    Changed();
}

// Existing triangles are not checked again here. After shrinking the vertex list, set the
// triangles anew before RecalculateTangents, which indexes the vertices directly.
void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    _vertices = std::move(vertices);
    Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    Changed();
}

void Mesh::SetUVs(std::vector<glm::vec2> uv) {
    _uv = std::move(uv);
    Changed();
}

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("mesh \"" + name + "\": " + std::to_string(triangles.size()) +
                                    " triangle indices is not a multiple of 3");
    }
    // All indices are checked before anything is stored, so a throw leaves the old triangles and
    // version in place. With 4 vertices, 0 to 3 pass and 4 throws.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= _vertices.size()) {
            throw std::invalid_argument("mesh \"" + name + "\": triangle index " + std::to_string(i) +
                                        " is " + std::to_string(triangles[i]) + ", but there are " +
                                        std::to_string(_vertices.size()) + " vertices");
        }
    }
    _triangles = std::move(triangles);
    Changed();
}

void Mesh::RecalculateTangents() {
    std::vector<glm::vec3> sum(_vertices.size(), glm::vec3(0.0f));
    // Without one uv per vertex no triangle is visited, and every tangent comes out zero.
    if (_uv.size() == _vertices.size()) {
        for (std::size_t t = 0; t + 2 < _triangles.size(); t += 3) {
            const auto a = static_cast<std::size_t>(_triangles[t]);
            const auto b = static_cast<std::size_t>(_triangles[t + 1]);
            const auto c = static_cast<std::size_t>(_triangles[t + 2]);
            const glm::vec3 e1 = _vertices[b] - _vertices[a];
            const glm::vec3 e2 = _vertices[c] - _vertices[a];
            const glm::vec2 d1 = _uv[b] - _uv[a];
            const glm::vec2 d2 = _uv[c] - _uv[a];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle covers almost no area in uv space, so it has no usable texture
            // direction and the division below would blow up.
            if (std::abs(det) < 1e-12f) {
                continue;
            }
            // Solves the two edges for the direction in which u grows. With e1 = (2,0,0), d1 =
            // (1,0), e2 = (0,0,3) and d2 = (0,1), det is 1 and the tangent is (2,0,0), which is
            // normalized to (1,0,0) below.
            const glm::vec3 tangent = (e1 * d2.y - e2 * d1.y) / det;
            sum[a] += tangent;
            sum[b] += tangent;
            sum[c] += tangent;
        }
    }
    for (glm::vec3& t : sum) {
        const float len = glm::length(t);
        // The sum can be zero when no triangle contributed or opposite tangents cancelled; zero is
        // kept rather than dividing by it.
        t = len > 1e-5f ? t / len : glm::vec3(0.0f);
    }
    _tangents = std::move(sum);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
    } else {
        // Starting from a real vertex, not from zero, keeps the origin out of the box when the
        // mesh lies away from it.
        glm::vec3 lo = _vertices.front(), hi = _vertices.front();
        for (const glm::vec3& v : _vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        _bounds = Bounds::FromMinMax(lo, hi);
    }
    Changed();
}

std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& document, const std::string& file) {
    if (!document.is_object()) {
        throw std::runtime_error(file + ": a mesh must be a JSON object");
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = file;
    // Set first, because the count checks and SetTriangles below compare against these vertices.
    mesh->SetVertices(ReadVectors<3>(document, "vertices", file, true));
    auto normals = ReadVectors<3>(document, "normals", file, false);
    auto uv = ReadVectors<2>(document, "uv", file, false);
    if (!normals.empty() && normals.size() != mesh->vertices().size()) {
        throw std::runtime_error(file + ": " + std::to_string(normals.size()) + " normals for " +
                                 std::to_string(mesh->vertices().size()) + " vertices");
    }
    if (!uv.empty() && uv.size() != mesh->vertices().size()) {
        throw std::runtime_error(file + ": " + std::to_string(uv.size()) + " uv for " +
                                 std::to_string(mesh->vertices().size()) + " vertices");
    }
    const auto tris = document.find("triangles");
    if (tris == document.end() || !tris->is_array()) {
        throw std::runtime_error(file + ": mesh field \"triangles\" must be an array of vertex indices");
    }
    std::vector<int32_t> indices;
    for (std::size_t i = 0; i < tris->size(); ++i) {
        // A value written as 1.0 is a float in the JSON and is refused.
        if (!(*tris)[i].is_number_integer()) {
            throw std::runtime_error(file + ": triangles[" + std::to_string(i) + "] must be an integer");
        }
        indices.push_back((*tris)[i].get<int32_t>());
    }
    // Turns the setter's exception into the type FromJson promises. The message still names the
    // file, because the mesh's name was set to it above.
    try {
        mesh->SetTriangles(std::move(indices));
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string(e.what()));
    }
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace eng
