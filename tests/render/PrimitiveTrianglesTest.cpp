// The content check's triangle budget counts the renderer's own unit meshes.
#include "gameplay/ModelCheck.h"
#include "render/PrimitiveGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PrimitiveGeometry, TheModelBudgetCountsTheTrianglesTheRendererDraws) {
    using eng::PrimitiveMesh;
    // The list is written out by hand, so a new mesh is checked only once it is named here too.
    for (PrimitiveMesh mesh :
         {PrimitiveMesh::Box, PrimitiveMesh::Cylinder, PrimitiveMesh::Cone, PrimitiveMesh::Sphere,
          PrimitiveMesh::Capsule, PrimitiveMesh::Plane, PrimitiveMesh::Disc}) {
        const auto geometry = eng::render::BuildPrimitive(mesh);
        // Changing how finely BuildPrimitive divides a mesh without changing PrimitiveTriangles to
        // match fails here.
        EXPECT_EQ(model_check::PrimitiveTriangles(mesh), static_cast<int>(geometry.triangleCount()))
            << "mesh " << eng::render::MeshIndex(mesh);
    }
}

} // namespace
