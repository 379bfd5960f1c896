// The debug class: inert in the game (no callback kept, nothing drawn), the shapes drawn as
// lines only in a development run's overlay, and NameOf reading a call's argument text from
// the source once per line.
#include "framework/MurnDebug.h"

#include "app/DebugOverlay.h"
#include "engine/Engine.h"
#include "engine/graphics/DebugLines.h"
#include "engine/physics/Collider.h"
#include "framework/Extension.h"
#include "framework/MurnMonoHelper.h"

#include <gtest/gtest.h>

namespace {

using glm::vec3;
using glm::vec4;
using Murn::MurnDebug;

void DrawEveryShape() {
    auto triangle = std::make_shared<eng::MeshData>();
    triangle->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle->indices = {0, 1, 2};
    MurnDebug::DrawCube(vec3(0), vec3(1), vec4(1));
    MurnDebug::DrawWireCube(vec3(0), vec3(2), vec4(1, 0, 0, 1));
    MurnDebug::DrawSphere(vec3(0), 1.0f, vec4(1));
    MurnDebug::DrawWireSphere(vec3(0), 1.0f, vec4(1));
    MurnDebug::DrawMesh(triangle, {}, vec4(1));
    MurnDebug::DrawWireMesh(triangle, {vec3(5, 0, 0), glm::quat(1, 0, 0, 0), vec3(2)}, vec4(1));
    MurnDebug::DrawLine(vec3(0), vec3(1), vec4(1));
    MurnDebug::Cross(vec3(0), 2.0f, vec4(1));
    MurnDebug::DrawBezier(vec3(0), vec3(1), vec3(2, 0, 0), 4, vec4(1));
}

struct MurnDebugTest : ::testing::Test {
    eng::Engine engine;
    void TearDown() override { RemoveDebugOverlay(engine); }
    std::size_t Collected() { return Murn::MurnMonoHelper::Instance()->gizmoCount(); }
};

TEST_F(MurnDebugTest, WithoutDevShapeCallsKeepNothingAndDrawNothing) {
    InstallDebugOverlay(engine, false);
    DrawEveryShape();
    MurnDebug::DrawGizmos([] { FAIL() << "an inert overlay never runs a callback"; }, vec4(1));
    struct GridSpot {
        int row, column;
    };
    MurnDebug::DebugMatrixPosition(GridSpot{2, 3});
    MurnDebug::Log("nothing");
    EXPECT_EQ(Collected(), 0u);
    engine.Frame(0.02f);
    EXPECT_TRUE(eng::DebugLines::Get().lines().empty());
    EXPECT_FALSE(engine.gizmoHook);
    EXPECT_FALSE(Murn::Extension::DebugLineHook);
}

TEST_F(MurnDebugTest, WithDevEachFramesShapesBecomeTheOverlaysLines) {
    InstallDebugOverlay(engine, true);
    DrawEveryShape();
    EXPECT_EQ(Collected(), 9u);
    engine.Frame(0.02f); // replayed after the frame's drawing, then let go
    EXPECT_EQ(Collected(), 0u);
    const auto& lines = eng::DebugLines::Get().lines();
    const std::size_t circle = 3 * eng::DebugLines::kCircleSegments;
    ASSERT_EQ(lines.size(), 12u + 12u + circle + circle + 3u + 3u + 1u + 2u + 4u);
    EXPECT_EQ(lines[12].color, vec4(1, 0, 0, 1));                   // the wire cube's own colour
    EXPECT_EQ(lines[12 + 12 + 2 * circle + 3].from, vec3(5, 0, 0)); // the placed mesh
    EXPECT_EQ(lines[12 + 12 + 2 * circle + 3].to, vec3(7, 0, 0));

    // Cross: h = 1; then the curve: four segments from p0 to p1.
    const std::size_t cross = lines.size() - 6;
    EXPECT_EQ(lines[cross].from, vec3(-1, 0, -1));
    EXPECT_EQ(lines[cross].to, vec3(1, 0, 1));
    EXPECT_EQ(lines[cross + 1].from, vec3(1, -0.5f, -1));
    EXPECT_EQ(lines[cross + 1].to, vec3(-1, 0.5f, 1));
    EXPECT_EQ(lines[cross + 2].from, vec3(0));
    EXPECT_EQ(lines[cross + 5].to, vec3(2, 0, 0));
    EXPECT_EQ(lines[cross + 3].from, lines[cross + 2].to);

    // Nothing new: the next frame's overlay is empty; a curve of no segments draws nothing.
    MurnDebug::DrawBezier(vec3(0), vec3(1), vec3(2), 0, vec4(1));
    engine.Frame(0.02f);
    EXPECT_TRUE(eng::DebugLines::Get().lines().empty());
}

TEST_F(MurnDebugTest, NameOfReadsTheArgumentOfTheCallingLineOnce) {
    const float holeSpeed = 3.0f;
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        const std::string name = MurnDebug::NameOf(holeSpeed); // the first parenthesis of the line
        names.push_back(name);
        if (i == 0) {
            // From now on the cache answers: change it and the second call reports the change.
            ASSERT_EQ(MurnDebug::nameOfAlreadyAcessed.size(), 1u);
            MurnDebug::nameOfAlreadyAcessed.begin()->second = "cached";
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"holeSpeed", "cached"}));
    EXPECT_EQ(MurnDebug::NameOf(holeSpeed, 3), "");
    MurnDebug::nameOfAlreadyAcessed.clear();
}

} // namespace
