/*
 * Sorts renderers that carry their own mesh into the ground, above, crossing and caster lists, and
 * keeps the GPU copies those lists are drawn from. CollectRuntimeMesh fills the lists while the
 * scene is gathered. At draw time Get returns the copy of each mesh, and EndFrame afterwards drops
 * the copies that no Get asked for.
 */
#include "render/RuntimeMeshes.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/GpuMesh.h"

namespace eng::render {

void RuntimeMeshScene::Clear() {
    ground.clear();
    above.clear();
    crossing.clear();
    casters.clear();
}

Geometry ExpandTriangles(const Mesh& mesh) {
    Geometry g;
    const auto& v = mesh.vertices();
    g.positions.reserve(mesh.triangles().size());
    for (const int32_t index : mesh.triangles()) {
        // Indices are resolved here, so a shared corner is repeated: a quad of 4 vertices and 6
        // indices becomes 6 positions.
        g.positions.push_back(v[static_cast<std::size_t>(index)]);
    }
    return g;
}

namespace {
float LowestWorldY(const Bounds& b, const glm::mat4& model) {
    float lowest = std::numeric_limits<float>::infinity();
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter pick the side on x, y and z: corner 5 (binary 101) is
        // (+1, -1, +1). All eight are transformed because a rotation can make any of them the
        // lowest.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        lowest = std::min(lowest, (model * glm::vec4(b.center + sign * b.extents, 1.0f)).y);
    }
    return lowest;
}
}  // namespace

bool CollectRuntimeMesh(const MeshRenderer& renderer, const Instance& instance, RuntimeMeshScene& out) {
    const MeshFilter* filter = renderer.gameObject()->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) {
        return false;
    }
    if (filter->mesh->triangles().empty()) {
        return true;  // nothing to draw, but not the primitive either
    }
    RuntimeMeshItem item{filter->mesh, instance};
    // Returns before the caster test, so ground never enters the shadow lists.
    if (renderer.isGround) {
        out.ground.push_back(std::move(item));
        return true;
    }
    if (renderer.castShadows) {
        // Copied, not moved: the same item still goes to crossing or above below.
        out.casters.push_back(item);
    }
    if (LowestWorldY(filter->mesh->bounds(), instance.model) < -kGroundTolerance) {
        out.crossing.push_back(std::move(item));
    } else {
        out.above.push_back(std::move(item));
    }
    return true;
}

// Defined here, where GpuMesh is a complete type; the header only forward-declares it, and the
// entries' unique_ptr needs the full type to delete it.
RuntimeMeshCache::RuntimeMeshCache() = default;
RuntimeMeshCache::~RuntimeMeshCache() = default;

const GpuMesh& RuntimeMeshCache::Get(const Mesh& mesh) {
    // A new id gets an empty entry whose null gpu forces the first upload, whatever the version.
    // The returned reference lasts until the mesh's version changes or EndFrame erases the entry.
    Entry& entry = _entries[mesh.id()];
    if (!entry.gpu || entry.version != mesh.version()) {
        entry.gpu = std::make_unique<GpuMesh>(ExpandTriangles(mesh));
        entry.version = mesh.version();
    }
    entry.used = true;
    return *entry.gpu;
}

void RuntimeMeshCache::EndFrame() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (!it->second.used) {
            it = _entries.erase(it);
        } else {
            // Clearing the mark makes the copy earn its place again: one used in this frame but
            // not in the next is freed by the next call.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace eng::render
