// The paint component without a window: a tap on the object stamps each brush image at the
// touched texture point, 0.02 s apart, with one random angle per stamp; taps that miss and
// taps on other objects and empty brush lists do nothing; the object shows the paint texture.
#include "engine/Random.h"
#include "engine/graphics/TexturePasses.h"
#include "engine/input/Input.h"
#include "tests/gameplay/PaintScene.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using painttest::PaintScene;

constexpr float kFrame = 0.005f;

void Tap(glm::vec2 point) {
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, point});
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Ended, point});
}

void Frames(eng::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        engine.Frame(kFrame);
    }
}

struct PaintTest : ::testing::Test {
    void SetUp() override { eng::Input::Get().Reset(); }
    void TearDown() override { eng::Input::Get().Reset(); }
};

TEST_F(PaintTest, ATapStampsEveryBrushAtTheTouchedTexturePointOneIntervalApart) {
    PaintScene scene(3);
    scene.engine.Frame(kFrame); // started: cleared, shown on the board
    EXPECT_EQ(scene.board->mainTexture, scene.paint->paintTexture());
    EXPECT_NE(scene.paint->paintTexture(), scene.paint->paintTexture1());

    // (1, 0.1, -1) on the board's top is texture point (0.75, 0.25).
    Tap(scene.ScreenOf({1, 0.1f, -1}));
    Frames(scene.engine, 20);
    const auto& passes = scene.paint->passes();
    ASSERT_EQ(passes.size(), 3u);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        EXPECT_NEAR(passes[i].uv.x, 0.75f, 2e-3f);
        EXPECT_NEAR(passes[i].uv.y, 0.25f, 2e-3f);
        EXPECT_EQ(passes[i].brush, scene.paint->brushes[i]);
        EXPECT_EQ(passes[i].color, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(passes[i].angle, passes[0].angle);
        EXPECT_GE(passes[i].angle, 0.0f);
        EXPECT_LE(passes[i].angle, 360.0f);
        if (i > 0) {
            EXPECT_NEAR(passes[i].time - passes[i - 1].time, static_cast<double>(Paint::kStampInterval),
                        static_cast<double>(kFrame) * 0.5);
        }
    }
    EXPECT_EQ(scene.board->mainTexture, scene.paint->paintTexture());
    EXPECT_EQ(scene.paint->paintMaterial.textures.at("_BrushTex"), scene.paint->brushes.back());
    EXPECT_EQ(scene.paint->paintMaterial.vectors.at("_Position"), glm::vec4(passes[0].uv, 0, 0));
    EXPECT_EQ(scene.paint->paintMaterial.floats.at("_BrushScale"), 0.2f);
}

TEST_F(PaintTest, QuickTapsRunSideBySideWithTheirOwnAnglesAndMissesDoNothing) {
    eng::Random::Seed(7);
    PaintScene scene(2);
    scene.engine.Frame(kFrame);
    Tap({5, 5}); // the sky above the board
    // Another object's own texture point must not land on the board.
    eng::GameObject* street = scene.engine.CreateGameObject("Street");
    street->transform().SetPosition({6, 0, 0});
    street->transform().SetLocalScale({4, 0.2f, 4});
    street->AddComponent<eng::BoxCollider>();
    scene.engine.Frame(kFrame);
    Tap(scene.ScreenOf({6, 0.1f, 0}));
    Frames(scene.engine, 3);
    EXPECT_TRUE(scene.paint->passes().empty());

    Tap(scene.ScreenOf({-1, 0.1f, 0}));
    scene.engine.Frame(kFrame);
    Tap(scene.ScreenOf({1, 0.1f, 0}));
    Frames(scene.engine, 10);
    const auto& passes = scene.paint->passes();
    ASSERT_EQ(passes.size(), 4u);
    // Both stamps' first passes come before either's second.
    EXPECT_LT(passes[0].uv.x, 0.5f);
    EXPECT_GT(passes[1].uv.x, 0.5f);
    EXPECT_EQ(passes[2].angle, passes[0].angle);
    EXPECT_EQ(passes[3].angle, passes[1].angle);
    EXPECT_NE(passes[0].angle, passes[1].angle);

    scene.paint->Release();
    EXPECT_TRUE(scene.paint->passes().empty());
}

TEST_F(PaintTest, WithoutBrushesOrARendererAStampDrawsNothing) {
    PaintScene scene(0);
    scene.engine.Frame(kFrame);
    const uint64_t before = eng::TexturePasses::Get().requestedCount();
    scene.paint->UVPaint({0.5f, 0.5f}, glm::vec4(1.0f));
    Frames(scene.engine, 10);
    EXPECT_TRUE(scene.paint->passes().empty());
    EXPECT_EQ(eng::TexturePasses::Get().requestedCount(), before);

    // Headless nothing keeps the passes: the queue stays empty however much is painted.
    scene.paint->brushes.push_back(eng::UITextures::Get().Find("Circle"));
    scene.paint->UVPaint({0.5f, 0.5f}, glm::vec4(1.0f));
    EXPECT_EQ(scene.paint->passes().size(), 1u);
    EXPECT_EQ(eng::TexturePasses::Get().requestedCount(), before + 2); // the stamp and its copy
    EXPECT_TRUE(eng::TexturePasses::Get().Take().empty());
}

TEST_F(PaintTest, DestroyingThePaintReleasesItsTextures) {
    PaintScene scene(1);
    scene.engine.Frame(kFrame);
    const int texture = scene.paint->paintTexture();
    ASSERT_NE(eng::UITextures::Get().Texture(texture), nullptr);
    scene.engine.Destroy(scene.paint);
    scene.engine.Frame(kFrame);
    EXPECT_EQ(eng::UITextures::Get().Texture(texture), nullptr);
    EXPECT_EQ(scene.board->mainTexture, 0);
}

} // namespace
