/*
 * Lays copies of a source piece along a path and merges them into one mesh. PathUpdated makes sure
 * of the target mesh, the filter and the source, then picks one of two builders. Both bend a copy
 * by turning a vertex's z into a distance along the path and its x and y into offsets in the frame
 * found there. PreparePiece gives them a rotated and scaled piece, and WriteMesh replaces the
 * mesh's contents with the finished arrays.
 */
#include "geometry/PathMeshCreator.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <stdexcept>

namespace Murn::PathCreation {

// A working copy of the source mesh with meshRotate and meshScale applied, so the source itself
// stays unchanged. PreparePiece guarantees maxZ > minZ, which the builders need because Stretch
// divides by the difference.
struct PathMeshCreator::Piece {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<int32_t> triangles;
    float minZ = 0.0f;
    float maxZ = 0.0f;
};

namespace {
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

using Frame = PathFrame;

Frame FrameAt(const VertexPath& path, float d, EndOfPathInstruction eop) {
    return path.GetFrameAtDistance(d, eop);
}

// v.z is not used: the callers have already turned it into the distance at which the frame was
// taken.
glm::vec3 PlacePoint(const Frame& f, const glm::vec3& v, const glm::vec2& offset) {
    return f.point + f.right * (v.x + offset.x) + f.normal * (v.y + offset.y);
}

glm::vec3 PlaceNormal(const Frame& f, const glm::vec3& n) {
    return SafeNormalize(f.direction * n.z + f.right * n.x + f.normal * n.y);
}
} // namespace

// Fills in what is missing and keeps what is set: the mesh is made once and reused by later
// builds, and the filter is looked up on the same object. False means that a filter or a source is
// lacking, and PathUpdated then builds nothing.
bool PathMeshCreator::TryCreateComponent() {
    if (!mesh) {
        mesh = std::make_shared<eng::Mesh>();
        mesh->name = gameObject()->name;
    }
    if (!meshFilter) {
        meshFilter = gameObject()->GetComponent<eng::MeshFilter>();
        if (!meshFilter) {
            return false;
        }
    }
    return sourceMesh != nullptr;
}

void PathMeshCreator::PathUpdated() {
    if (!TryCreateComponent()) {
        return;
    }
    if (createType == CreateType::Stretch) {
        CreateMeshStretch();
    } else {
        CreateMeshFill();
    }
}

float PathMeshCreator::PieceLength(const eng::Mesh& mesh, glm::vec3 rotate, glm::vec3 scale) {
    const glm::vec3 r = glm::radians(rotate);
    const glm::quat rotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                               glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // With no vertices the bounds stay crossed, infinity above -infinity, so the result is 0 and
    // not a negative length.
    float minZ = std::numeric_limits<float>::infinity();
    float maxZ = -std::numeric_limits<float>::infinity();
    for (const glm::vec3& vertex : mesh.vertices()) {
        const float z = ((rotation * vertex) * scale).z;
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    return maxZ > minZ ? maxZ - minZ : 0.0f;
}

PathMeshCreator::Piece PathMeshCreator::PreparePiece() const {
    Piece p;
    p.vertices = sourceMesh->vertices();
    p.triangles = sourceMesh->triangles();
    p.normals = sourceMesh->normals();
    p.uv = sourceMesh->uv();
    // z about z, then x about x, then y about y.
    const glm::vec3 r = glm::radians(meshRotate);
    const glm::quat rotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                               glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    p.minZ = std::numeric_limits<float>::infinity();
    p.maxZ = -std::numeric_limits<float>::infinity();
    for (glm::vec3& v : p.vertices) {
        // Scale acts after rotation, so its z always works along the path: a piece 4 long in x,
        // turned 90 degrees about y, is 4 long in z, and a z scale of 0.5 makes it 2.
        v = (rotation * v) * meshScale;
        p.minZ = std::min(p.minZ, v.z);
        p.maxZ = std::max(p.maxZ, v.z);
    }
    for (glm::vec3& n : p.normals) {
        n = rotation * n;
    }
    if (!(p.maxZ > p.minZ)) {
        throw std::invalid_argument("path mesh on \"" + gameObject()->name + "\": the source piece \"" +
                                    sourceMesh->name + "\" has no extent along z");
    }
    return p;
}

void PathMeshCreator::CreateMeshFill() {
    const Piece p = PreparePiece();
    const VertexPath& vp = path();
    const float length = vp.length;
    const float usable = (range.y - range.x) * length;
    const float size = p.maxZ - p.minZ;
    const float step = size + interval;
    // A negative interval makes copies overlap and is accepted as long as each one still starts
    // further along than the last.
    if (!(step > 0.0f)) {
        throw std::invalid_argument("path mesh on \"" + gameObject()->name +
                                    "\": piece length plus interval must be positive");
    }
    // With a piece of 2 and an interval of 1 the step is 3. A usable length of 10 gives 3 copies,
    // as the remaining 1 is too short for another; a length of 11.5 leaves 2.5, more than 2, so a
    // fourth is added.
    int fits = static_cast<int>(std::floor(usable / step));
    if (usable - step * static_cast<float>(fits) > size) {
        ++fits; // the last copy needs no gap behind it
    }
    const int slots = std::max(count, 0);
    const int copies = std::clamp(fits, 0, slots);
    const std::size_t nV = p.vertices.size(), nN = p.normals.size(), nU = p.uv.size(),
                      nT = p.triangles.size();
    // Sized by the count, not by the copies that fit. Unused slots keep zero vertices and
    // triangles whose three indices are all 0, which have no area and draw nothing.
    std::vector<glm::vec3> vertices(nV * static_cast<std::size_t>(slots), glm::vec3(0.0f));
    std::vector<glm::vec3> normals(nN * static_cast<std::size_t>(slots), glm::vec3(0.0f));
    std::vector<glm::vec2> uv(nU * static_cast<std::size_t>(slots), glm::vec2(0.0f));
    std::vector<int32_t> triangles(nT * static_cast<std::size_t>(slots), 0);
    for (int c = 0; c < copies; ++c) {
        const std::size_t cs = static_cast<std::size_t>(c);
        for (std::size_t i = 0; i < nV; ++i) {
            // Measured from the piece's back edge, so the position of its origin along z does not
            // matter. For z from -1 to 1, a step of 3 and a range starting at 0, copy 1 covers
            // distances 3 to 5.
            const float d = static_cast<float>(c) * step + (p.vertices[i].z - p.minZ) + range.x * length;
            const Frame f = FrameAt(vp, d, EndOfPathInstruction::Loop);
            vertices[i + cs * nV] = PlacePoint(f, p.vertices[i], offset);
            // The source mesh has one normal and one uv per vertex, or none.
            if (nN == nV) {
                normals[i + cs * nV] = PlaceNormal(f, p.normals[i]);
            }
            if (nU == nV) {
                uv[i + cs * nV] = p.uv[i];
            }
        }
        for (std::size_t j = 0; j < nT; ++j) {
            triangles[j + cs * nT] = p.triangles[j] + static_cast<int32_t>(cs * nV);
        }
    }
    WriteMesh(std::move(vertices), std::move(triangles), std::move(normals), std::move(uv));
}

// Lays one copy on each path segment within the range and scales its length to fit. With a piece
// of 2 on a segment of 5, o is 2.5, so a vertex 1 past the back edge lands 2.5 along the segment.
void PathMeshCreator::CreateMeshStretch() {
    const Piece p = PreparePiece();
    const VertexPath& vp = path();
    constexpr EndOfPathInstruction stop = EndOfPathInstruction::Stop;
    const float length = vp.length;
    const TimeOnPathData start = vp.GetDataOnPathData(range.x, EndOfPathInstruction::Reverse);
    const TimeOnPathData end = vp.GetDataOnPathData(range.y, EndOfPathInstruction::Reverse);
    const bool flipX = (uvType & FlipX) != 0;
    const bool flipY = (uvType & FlipY) != 0;
    float minA = std::numeric_limits<float>::infinity(), maxA = -std::numeric_limits<float>::infinity();
    for (const glm::vec2& u : p.uv) {
        const float a = flipX ? u.y : u.x;
        minA = std::min(minA, a);
        maxA = std::max(maxA, a);
    }
    const float size = p.maxZ - p.minZ;
    const std::size_t nV = p.vertices.size(), nN = p.normals.size(), nU = p.uv.size(),
                      nT = p.triangles.size();
    // Slots are numbered by path vertex index, from 0. Those before start.previousIndex are not
    // filled and stay zero.
    const auto segments = static_cast<std::size_t>(end.nextIndex);
    std::vector<glm::vec3> vertices(nV * segments, glm::vec3(0.0f));
    std::vector<glm::vec3> normals(nN * segments, glm::vec3(0.0f));
    std::vector<glm::vec2> uv(nU * segments, glm::vec2(0.0f));
    std::vector<int32_t> triangles(nT * segments, 0);
    float dist = range.x * length;
    glm::vec3 prev = vp.GetPointAtDistance(dist, stop);
    for (int a = start.previousIndex; a < end.nextIndex; ++a) {
        const auto as = static_cast<std::size_t>(a);
        // The last copy ends at range.y and not at the next path vertex, just as the first began
        // at range.x.
        const glm::vec3 next =
            a == end.nextIndex - 1 ? vp.GetPointAtTime(range.y, stop) : vp.localPoints[as + 1];
        const float len = glm::length(next - prev);
        const float o = len / size;
        for (std::size_t i = 0; i < nV; ++i) {
            const float t = dist + o * (p.vertices[i].z - p.minZ);
            const Frame f = FrameAt(vp, t, stop);
            vertices[i + as * nV] = PlacePoint(f, p.vertices[i], offset);
            if (nN == nV) {
                normals[i + as * nV] = PlaceNormal(f, p.normals[i]);
            }
        }
        // Carries the texture on from one copy to the next. With uvs from 0 to 1 and a piece of 2,
        // a first segment of 5 runs from 0 to 2.5; at distance 5 the base is 1 / 2 * 5 = 2.5,
        // where the second copy continues.
        const float base = nU > 0 ? (maxA - minA) / size * dist : 0.0f;
        for (std::size_t i = 0; i < nU; ++i) {
            glm::vec2 u = p.uv[i];
            if (flipY) {
                u = glm::vec2(1.0f) - u;
            }
            // With FlipX the second uv coordinate runs along the path in place of the first.
            uv[i + as * nU] = flipX ? glm::vec2(u.x, base + o * u.y) : glm::vec2(base + o * u.x, u.y);
        }
        for (std::size_t j = 0; j < nT; ++j) {
            triangles[j + as * nT] = p.triangles[j] + static_cast<int32_t>(as * nV);
        }
        prev = vp.localPoints[as + 1];
        dist += len;
    }
    WriteMesh(std::move(vertices), std::move(triangles), std::move(normals), std::move(uv));
}

void PathMeshCreator::WriteMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles,
                                std::vector<glm::vec3> normals, std::vector<glm::vec2> uv) {
    mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    // Tangents and bounds are derived from the arrays set above, so they are computed last.
    mesh->RecalculateTangents();
    mesh->RecalculateBounds();
    if (eng::MeshFilter* filter = meshFilter.Get()) {
        filter->mesh = mesh;
    }
}

} // namespace Murn::PathCreation
