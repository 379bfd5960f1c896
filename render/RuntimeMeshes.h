#pragma once
// Run-time meshes in the frame: MeshRenderers whose object carries a MeshFilter with a mesh
// are drawn with that mesh, one draw call each (they are few and large: road strips, kerbs,
// fences), in the ground, above, crossing and shadow passes like the primitives. They are
// drawn opaque whatever their colour's alpha.
//
// The GPU copies are kept by mesh id and uploaded again when the mesh's version moves on;
// copies of meshes no longer drawn are freed.
#include "engine/graphics/Mesh.h"
#include "render/PrimitiveGeometry.h"
#include "render/SceneCollector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace eng {
class MeshFilter;
class MeshRenderer;
class ViewVolume;
} // namespace eng

namespace eng::render {

class GpuMesh;

struct RuntimeMeshItem {
    std::shared_ptr<const Mesh> mesh;
    Instance instance;
    Bounds box; // in the world
};

struct RuntimeMeshScene {
    std::vector<RuntimeMeshItem> ground, above, crossing, casters;
    void Clear();
};

// The mesh's vertices and triangles as the GPU takes them.
[[nodiscard]] Geometry GeometryOf(const Mesh& mesh);

// Sorts the renderer, whose object carries `filter`, into `out` when it draws a run-time
// mesh; false when the filter has no mesh. `instance.model` is the drawn world matrix. With a
// `view`, a mesh wholly outside it goes only to the casters.
bool CollectRuntimeMesh(const MeshRenderer& renderer, const MeshFilter& filter, const Instance& instance,
                        const ViewVolume* view, RuntimeMeshScene& out);

class RuntimeMeshCache {
public:
    RuntimeMeshCache();
    ~RuntimeMeshCache();
    RuntimeMeshCache(const RuntimeMeshCache&) = delete;
    RuntimeMeshCache& operator=(const RuntimeMeshCache&) = delete;

    // The GPU copy of the mesh's current state, uploaded if needed.
    const GpuMesh& Get(const Mesh& mesh);
    // Frees the copies that were not asked for since the last call.
    void EndFrame();
    [[nodiscard]] std::size_t size() const { return _entries.size(); }

private:
    struct Entry {
        uint64_t version = 0;
        std::unique_ptr<GpuMesh> gpu;
        bool used = false;
    };
    std::map<uint64_t, Entry> _entries;
};

} // namespace eng::render
