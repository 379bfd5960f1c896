#pragma once
// Lays a short source piece (a stretch of road, kerb or fence modelled along its local z axis)
// along a path and writes the result into the mesh of the object's MeshFilter. Fill repeats the
// piece at its own length with a gap between copies, up to `count` copies; Stretch puts one
// copy on each polyline segment of the path, stretched to the segment, with the along-path
// texture coordinate growing with the covered distance. The mesh is in the path's own space,
// so the strip sits on the path when the tool shares the path's object (or its pose).
#include "engine/Object.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "geometry/PathSceneTool.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace Murn::PathCreation {

class PathMeshCreator final : public PathSceneTool {
public:
    enum class CreateType { Fill = 0, Stretch = 1 };
    // Flags.
    enum UVType : int { None = 0, FlipX = 1, FlipY = 2 };

    [[nodiscard]] const char* TypeName() const override { return "PathMeshCreator"; }

    CreateType createType = CreateType::Fill;
    eng::Ref<eng::MeshFilter> meshFilter;
    const eng::Mesh* sourceMesh = nullptr; // a content asset, or kept alive by whoever set it
    std::shared_ptr<eng::Mesh> mesh;       // made by the first build, reused by later ones
    int32_t count = 0;
    float interval = 0.0f;
    glm::vec2 offset{0.0f};
    glm::vec3 meshRotate{0.0f}; // Euler degrees: z, then x, then y
    glm::vec3 meshScale{1.0f};
    int uvType = None;
    glm::vec2 range{0.0f, 1.0f}; // start and end as fractions of the path's length

    // Most copies one Fill may lay: more is a typo that would take the memory of millions of meshes.
    static constexpr int32_t kMaxCount = 10'000;

    // The length along z of `mesh` once rotated by `rotate` (Euler degrees, as meshRotate) and
    // scaled by `scale`: a piece without it cannot be laid along a path.
    [[nodiscard]] static float PieceLength(const eng::Mesh& mesh, glm::vec3 rotate, glm::vec3 scale);

    // Makes the mesh and finds the mesh filter; true when a build can run (filter and source set).
    bool TryCreateComponent();
    void CreateMeshFill();
    void CreateMeshStretch();

protected:
    void PathUpdated() override;

private:
    struct Piece;
    [[nodiscard]] Piece PreparePiece() const;
    void WriteMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles,
                   std::vector<glm::vec3> normals, std::vector<glm::vec2> uv);
};

} // namespace Murn::PathCreation
