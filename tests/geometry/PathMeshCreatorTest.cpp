// Laying a source piece along a path: the number of copies that fill a path and where their
// vertices go, stretching one copy over each polyline segment of a range, the texture
// coordinates of a stretch, and rebuilding when the path changes.
#include "geometry/PathMeshCreator.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshFilter.h"
#include "geometry/PathCreator.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using Murn::PathCreation::PathCreator;
using Murn::PathCreation::PathMeshCreator;

// A flat strip one unit wide and two long along z, facing up.
eng::Mesh StripPiece() {
    eng::Mesh m;
    m.name = "Strip";
    m.SetVertices({{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 2}, {0.5f, 0, 2}});
    m.SetTriangles({0, 2, 1, 1, 2, 3});
    m.SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    m.SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    return m;
}

class PathMeshTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::Mesh piece = StripPiece();
    eng::GameObject* road = nullptr;
    PathCreator* path = nullptr;
    PathMeshCreator* creator = nullptr;

    // A path object with a mesh builder on it; the builder is set up and built by hand.
    void Make(const std::vector<glm::vec3>& anchors) {
        road = engine.CreateGameObject("Road");
        path = road->AddComponent<PathCreator>();
        path->anchors = anchors;
        road->AddComponent<eng::MeshFilter>();
        creator = road->AddComponent<PathMeshCreator>();
        creator->sourceMesh = &piece;
    }
    [[nodiscard]] const eng::Mesh& Result() const { return *road->GetComponent<eng::MeshFilter>()->mesh; }
};

TEST_F(PathMeshTest, FillPlacesAsManyCopiesAsFitAndKeepsSlotsForCount) {
    struct Case {
        float length;
        int count;
        int placed;
    };
    // Piece 2 long with a gap of 1: a copy every 3; a last copy needs no gap behind it, but
    // must fit strictly.
    for (const Case c :
         {Case{10.0f, 10, 3}, Case{11.0f, 10, 3}, Case{11.5f, 10, 4}, Case{10.0f, 2, 2}, Case{10.0f, 0, 0}}) {
        Make({{0, 0, 0}, {0, 0, c.length}});
        creator->count = c.count;
        creator->interval = 1.0f;
        creator->ManuelUpdate();
        const eng::Mesh& m = Result();
        ASSERT_EQ(m.vertices().size(), static_cast<std::size_t>(4 * c.count)) << c.length;
        ASSERT_EQ(m.triangles().size(), static_cast<std::size_t>(6 * c.count)) << c.length;
        for (int copy = 0; copy < c.count; ++copy) {
            const auto base = static_cast<std::size_t>(copy * 4);
            if (copy < c.placed) {
                EXPECT_NEAR(m.vertices()[base].z, 3.0f * static_cast<float>(copy), 1e-3f)
                    << c.length << " copy " << copy;
                EXPECT_NEAR(m.vertices()[base + 3].z, 3.0f * static_cast<float>(copy) + 2.0f, 1e-3f);
                EXPECT_NEAR(m.vertices()[base + 1].x, 0.5f, 1e-4f);
                EXPECT_EQ(m.triangles()[static_cast<std::size_t>(copy * 6)], copy * 4);
            } else {
                EXPECT_EQ(m.vertices()[base + 3], glm::vec3(0.0f)) << c.length << " unplaced copy " << copy;
                EXPECT_EQ(m.triangles()[static_cast<std::size_t>(copy * 6 + 5)], 0);
            }
        }
    }
}

TEST_F(PathMeshTest, FillOnACurveKeepsThePieceSquareToThePathAndOffsetsMoveIt) {
    // A quarter circle of radius 10 (four anchors on it give a close circle).
    std::vector<glm::vec3> arc;
    for (int i = 0; i <= 6; ++i) {
        const float a = static_cast<float>(i) / 6.0f * 1.5707964f;
        arc.push_back({10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)});
    }
    Make(arc);
    creator->count = 5;
    creator->offset = {0.5f, 0.1f};
    creator->ManuelUpdate();
    const eng::Mesh& m = Result();
    ASSERT_EQ(m.vertices().size(), 20u);
    for (std::size_t i = 0; i < m.vertices().size(); ++i) {
        const glm::vec3 v = m.vertices()[i];
        // x -0.5 and +0.5 of the piece, shifted 0.5 right (out of the turn) and lifted 0.1.
        const float expected = (i % 2 == 0) ? 10.0f : 11.0f;
        EXPECT_NEAR(std::hypot(v.x, v.z), expected, 0.05f) << i;
        EXPECT_NEAR(v.y, 0.1f, 1e-4f) << i;
        EXPECT_NEAR(glm::length(m.normals()[i] - glm::vec3(0, 1, 0)), 0.0f, 1e-4f) << i;
    }
}

TEST_F(PathMeshTest, StretchCoversTheSegmentsOfTheRangeAndLeavesEarlierSlotsEmpty) {
    // Anchors every 2 along z: a straight polyline of 10 segments, 20 long.
    std::vector<glm::vec3> line;
    for (int i = 0; i <= 10; ++i) {
        line.push_back({0.0f, 0.0f, 2.0f * static_cast<float>(i)});
    }
    Make(line);
    ASSERT_EQ(path->path().NumPoints(), 11);
    creator->createType = PathMeshCreator::CreateType::Stretch;
    creator->range = {0.3f, 0.75f}; // distance 6 (in segment 3) to 15 (in segment 7)
    creator->ManuelUpdate();
    const eng::Mesh& m = Result();
    ASSERT_EQ(m.vertices().size(), 8u * 4u);
    for (std::size_t slot = 0; slot < 3 * 4; ++slot) {
        EXPECT_EQ(m.vertices()[slot], glm::vec3(0.0f)) << slot;
    }
    // Segment 3 runs from 6 to 8, segment 7 from 14 to the range's end at 15.
    EXPECT_NEAR(m.vertices()[3 * 4].z, 6.0f, 1e-3f);
    EXPECT_NEAR(m.vertices()[3 * 4 + 3].z, 8.0f, 1e-3f);
    EXPECT_NEAR(m.vertices()[7 * 4].z, 14.0f, 1e-3f);
    EXPECT_NEAR(m.vertices()[7 * 4 + 3].z, 15.0f, 1e-3f);
    EXPECT_EQ(m.triangles()[7 * 6], 7 * 4);
    // The texture runs on with the distance: half a unit of u per unit of path here.
    EXPECT_NEAR(m.uv()[3 * 4 + 3].x, 4.0f, 1e-3f);
    EXPECT_NEAR(m.uv()[7 * 4 + 3].x, 7.5f, 1e-3f);

    creator->uvType = PathMeshCreator::FlipY;
    creator->ManuelUpdate();
    // (0, 0) mirrors to (1, 1) before the stretch.
    EXPECT_NEAR(Result().uv()[3 * 4].x, 4.0f, 1e-3f);
    EXPECT_NEAR(Result().uv()[3 * 4].y, 1.0f, 1e-3f);
}

TEST_F(PathMeshTest, StretchOnACurvePutsOneCopyOnEverySegment) {
    std::vector<glm::vec3> arc;
    for (int i = 0; i <= 6; ++i) {
        const float a = static_cast<float>(i) / 6.0f * 1.5707964f;
        arc.push_back({10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)});
    }
    Make(arc);
    creator->createType = PathMeshCreator::CreateType::Stretch;
    creator->ManuelUpdate();
    const auto& vp = path->path();
    const eng::Mesh& m = Result();
    const std::size_t segments = static_cast<std::size_t>(vp.NumPoints() - 1);
    ASSERT_GT(segments, 6u);
    ASSERT_EQ(m.vertices().size(), 4 * segments);
    for (std::size_t a = 0; a < segments; ++a) {
        // The piece's start edge on the segment's first point, its end edge on the next,
        // half a unit either side of the curve.
        const glm::vec3 from = vp.localPoints[a], to = vp.localPoints[a + 1];
        EXPECT_NEAR(glm::length((m.vertices()[4 * a] + m.vertices()[4 * a + 1]) * 0.5f - from), 0.0f, 1e-3f)
            << a;
        EXPECT_NEAR(glm::length((m.vertices()[4 * a + 2] + m.vertices()[4 * a + 3]) * 0.5f - to), 0.0f, 1e-3f)
            << a;
        EXPECT_NEAR(glm::length(m.vertices()[4 * a + 1] - m.vertices()[4 * a]), 1.0f, 1e-3f) << a;
        EXPECT_GT(std::hypot(m.vertices()[4 * a + 1].x, m.vertices()[4 * a + 1].z),
                  std::hypot(from.x, from.z))
            << "right is outward";
    }
}

TEST_F(PathMeshTest, AChangedPathRebuildsWhileAutoUpdateIsOn) {
    Make({{0, 0, 0}, {0, 0, 10}});
    creator->count = 10;
    creator->interval = 1.0f;
    creator->TryUpdate();
    ASSERT_TRUE(creator->subscribed());
    const eng::Mesh& m = Result();
    EXPECT_NEAR(m.bounds().max().z, 8.0f, 1e-3f);
    path->SetAnchors({{0, 0, 0}, {0, 0, 20}}, false);
    EXPECT_NEAR(Result().bounds().max().z, 17.0f, 1e-3f); // 6 copies, the last from 15 to 17
    creator->autoUpdate = false;
    path->SetAnchors({{0, 0, 0}, {0, 0, 5}}, false);
    EXPECT_NEAR(Result().bounds().max().z, 17.0f, 1e-3f);
    creator->ManuelUpdate();
    EXPECT_NEAR(Result().bounds().max().z, 2.0f, 1e-3f);
}

TEST_F(PathMeshTest, NoMeshFilterOrNoSourceBuildsNothing) {
    eng::GameObject* bare = engine.CreateGameObject("Bare");
    bare->AddComponent<PathCreator>()->anchors = {{0, 0, 0}, {0, 0, 10}};
    auto* tool = bare->AddComponent<PathMeshCreator>();
    tool->sourceMesh = &piece;
    EXPECT_FALSE(tool->TryCreateComponent());
    EXPECT_NE(tool->mesh, nullptr);
    Make({{0, 0, 0}, {0, 0, 10}});
    creator->sourceMesh = nullptr;
    creator->count = 3;
    creator->ManuelUpdate();
    EXPECT_EQ(road->GetComponent<eng::MeshFilter>()->mesh, nullptr);
}

} // namespace
