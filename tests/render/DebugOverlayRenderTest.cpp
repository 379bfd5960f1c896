// The debug overlay's lines are drawn into the 3D view while the overlay shows, and not at all
// while it is hidden.
#include "engine/graphics/DebugLines.h"
#include "tests/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace {

// Whether a red pixel lies within a pixel of the point.
bool RedNear(const eng::render::Picture& picture, glm::vec2 point) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const glm::ivec4 c = rendertest::PixelAt(picture, point + glm::vec2(dx, dy));
            if (c.r > 200 && c.g < 60 && c.b < 60) {
                return true;
            }
        }
    }
    return false;
}

TEST(DebugOverlayRender, LinesShowInTheSceneOnlyWhileTheOverlayIsVisible) {
    REQUIRE_GL();
    eng::Engine engine;
    eng::render::Renderer renderer;
    eng::Camera* camera = rendertest::AddCamera(engine, {0, 10, -10}, 45.0f);
    rendertest::AddMesh(engine, "Ground",
                        {.mesh = eng::PrimitiveMesh::Box,
                         .position = {0, -0.5f, 0},
                         .scale = {40, 1, 40},
                         .color = {0.5f, 0.7f, 0.4f, 1},
                         .isGround = true});
    eng::DebugLines& lines = eng::DebugLines::Get();
    lines.Clear();
    lines.Line({-5, 0.1f, 0}, {5, 0.1f, 0}, {1, 0, 0, 1});
    const glm::vec2 onLine = rendertest::ScreenOf(*camera, {2, 0.1f, 0});

    lines.visible = false;
    EXPECT_FALSE(RedNear(rendertest::Draw(renderer, engine), onLine));
    lines.visible = true;
    const eng::render::Picture shown = rendertest::Draw(renderer, engine);
    rendertest::Keep(shown, "debug-overlay");
    EXPECT_TRUE(RedNear(shown, onLine));
    lines.visible = false;
    lines.Clear();
}

} // namespace
