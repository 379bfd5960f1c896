// The paint on the GPU: a stamp changes the paint texture at the stamped texture point and
// nowhere far from it, stamps build up, Release clears, and the painted object shows the paint
// where the tap touched it (the ray cast's texture coordinate and the drawn wrapping agree).
#include "engine/graphics/Light.h"
#include "engine/input/Input.h"
#include "tests/gameplay/PaintScene.h"
#include "tests/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace {

using painttest::PaintScene;

// A texel of a render texture read back bottom row first, at a texture coordinate.
glm::ivec4 Texel(const std::vector<uint8_t>& pixels, glm::vec2 uv) {
    const int size = Paint::kTextureSize;
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(size)), 0, size - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(size)), 0, size - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

struct PaintRender : ::testing::Test {
    void SetUp() override { eng::Input::Get().Reset(); }
    void TearDown() override { eng::Input::Get().Reset(); }
};

TEST_F(PaintRender, AStampPaintsTheTextureAtItsPointAndReleaseClearsIt) {
    REQUIRE_GL();
    eng::render::Renderer renderer;
    PaintScene scene(1);
    scene.paint->brushes = {eng::UITextures::Get().Find("Circle")};
    scene.engine.Frame(0.01f);
    scene.paint->UVPaint({0.3f, 0.7f}, {1, 0, 0, 1});
    renderer.ServeCaptures(scene.engine);

    const auto pixels = renderer.ReadRenderTexture(scene.paint->paintTexture());
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(Paint::kTextureSize * Paint::kTextureSize * 4));
    EXPECT_EQ(Texel(pixels, {0.3f, 0.7f}), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(Texel(pixels, {0.3f, 0.7f + 0.08f}), glm::ivec4(255, 0, 0, 255)); // within the brush (0.2 wide)
    EXPECT_EQ(Texel(pixels, {0.7f, 0.3f}), glm::ivec4(0));
    EXPECT_EQ(Texel(pixels, {0.3f, 0.7f + 0.15f}), glm::ivec4(0)); // beyond its edge
    // The copy that feeds the next pass holds the same paint.
    EXPECT_EQ(Texel(renderer.ReadRenderTexture(scene.paint->paintTexture1()), {0.3f, 0.7f}),
              glm::ivec4(255, 0, 0, 255));

    // A second, half-transparent blue stamp overlapping the first builds on it.
    scene.paint->UVPaint({0.35f, 0.7f}, {0, 0, 1, 0.5f});
    renderer.ServeCaptures(scene.engine);
    const glm::ivec4 mixed = Texel(renderer.ReadRenderTexture(scene.paint->paintTexture()), {0.33f, 0.7f});
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    EXPECT_EQ(mixed.a, 255);

    scene.paint->Release();
    renderer.ServeCaptures(scene.engine);
    EXPECT_EQ(Texel(renderer.ReadRenderTexture(scene.paint->paintTexture()), {0.3f, 0.7f}), glm::ivec4(0));
}

TEST_F(PaintRender, TheBoardShowsThePaintWhereItWasTapped) {
    REQUIRE_GL();
    eng::render::Renderer renderer;
    PaintScene scene(3);
    rendertest::AddLight(scene.engine, {60, 30, 0}, eng::LightShadows::None);
    scene.engine.Frame(0.01f);
    const glm::vec3 touched{-1.0f, 0.1f, 0.5f};
    const glm::vec3 elsewhere{1.2f, 0.1f, -1.0f};
    const glm::vec2 at = scene.ScreenOf(touched);
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, at});
    for (int i = 0; i < 10; ++i) {
        scene.engine.Frame(0.01f);
    }
    ASSERT_EQ(scene.paint->passes().size(), 3u);
    const eng::render::Picture picture = rendertest::Draw(renderer, scene.engine);
    rendertest::Keep(picture, "paint-board");
    const glm::ivec4 painted = rendertest::PixelAt(picture, at);
    const glm::ivec4 plain = rendertest::PixelAt(picture, scene.ScreenOf(elsewhere));
    EXPECT_GT(painted.r, painted.g + 80) << painted.r << " " << painted.g << " " << painted.b;
    EXPECT_LT(std::abs(plain.r - plain.g), 20) << plain.r << " " << plain.g << " " << plain.b;
}

} // namespace
