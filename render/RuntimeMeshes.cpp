/*
 * Files run-time meshes into the frame's lists while the scene is collected, and later hands the
 * draw code a GPU copy of each. A mesh that passes the view test lands in one of ground, crossing
 * or above, and independently of that test in the casters. A cached copy survives EndFrame only if
 * Get asked for it since the previous call.
 */
#include "render/RuntimeMeshes.h"

#include "engine/GameObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/GpuMesh.h"
#include "render/ViewCulling.h"

#include <algorithm>
#include <limits>

namespace eng::render {

void RuntimeMeshScene::Clear() {
    ground.clear();
    above.clear();
    crossing.clear();
    casters.clear();
}

Geometry GeometryOf(const Mesh& mesh) {
    Geometry g;
    g.positions = mesh.vertices();
    g.indices.reserve(mesh.triangles().size());
    for (const int32_t index : mesh.triangles()) {
        g.indices.push_back(static_cast<uint32_t>(index)); // Mesh::SetTriangles checked the range
    }
    return g;
}

bool CollectRuntimeMesh(const MeshRenderer& renderer, const MeshFilter& filter, const Instance& instance,
                        const ViewVolume* view, RuntimeMeshScene& out) {
    if (!filter.mesh) {
        return false;
    }
    if (filter.mesh->triangles().empty()) {
        return true; // nothing to draw, but not the primitive either
    }
    RuntimeMeshItem item{filter.mesh, instance, WorldBox(filter.mesh->bounds(), instance.model)};
    // Filed before the view test, because a mesh outside the picture can still throw its shadow
    // into it.
    if (!renderer.isGround && renderer.castShadows) {
        out.casters.push_back(item);
    }
    if (view && !view->MaySee(item.box)) {
        return true;
    }
    if (renderer.isGround) {
        out.ground.push_back(std::move(item));
    } else if (item.box.min().y < -kGroundTolerance) {
        out.crossing.push_back(std::move(item));
    } else {
        out.above.push_back(std::move(item));
    }
    return true;
}

RuntimeMeshCache::RuntimeMeshCache() = default;
RuntimeMeshCache::~RuntimeMeshCache() = default;

const GpuMesh& RuntimeMeshCache::Get(const Mesh& mesh) {
    // An unknown id gets an empty entry here; its null gpu forces the upload even when the mesh's
    // version equals the entry's initial 0.
    Entry& entry = _entries[mesh.id()];
    if (!entry.gpu || entry.version != mesh.version()) {
        entry.gpu = std::make_unique<GpuMesh>(GeometryOf(mesh));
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
            // Dropping the mark means a copy that is not asked for again is freed by the next
            // call.
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace eng::render
