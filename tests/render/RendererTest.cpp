// Looks at pictures the renderer draws of small scenes: the hole cut into the ground, what is
// visible below the ground, shadows, instancing, the interface on top and frozen pictures.
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITextures.h"
#include "render/RenderError.h"
#include "render/ShaderProgram.h"
#include "tests/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace {

using eng::PrimitiveMesh;
using rendertest::AddCamera;
using rendertest::AddLight;
using rendertest::AddMesh;
using rendertest::Draw;
using rendertest::Keep;
using rendertest::MeshSpec;
using rendertest::PixelAt;
using rendertest::ScreenOf;

using rendertest::HoleScene;
using rendertest::kGround;

// Red has to lead both other channels by more than 20 levels, so grey and white fail however
// bright they are. (120, 95, 90) passes, since 120 is above 115 and 110. The margin is absolute,
// so a nearly black red such as (18, 0, 0) fails too.
bool Reddish(glm::ivec4 c) {
    return c.r > c.g + 20 && c.r > c.b + 20;
}
bool Blueish(glm::ivec4 c) {
    return c.b > c.r + 30 && c.b > c.g + 10;
}
// The weights 3, 6 and 1 add up to 10, which keeps the result in 0 to 255: white gives 255, pure
// blue only 25. The division drops the fraction.
int Luma(glm::ivec4 c) {
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

TEST(Renderer, TheHoleCutsTheGroundShowsWhatFallsInAndHidesWhatIsBelowTheGroundElsewhere) {
    REQUIRE_GL();
    HoleScene scene;
    // A box one unit high centred at y -1.2 has its top at -0.7, the height probed below.
    AddMesh(scene.engine, "Falling",
            {.mesh = PrimitiveMesh::Box,
             .position = {0, -1.2f, 0},
             .scale = {1, 1, 1},
             .color = {1, 0.1f, 0.1f, 1}});
    // As deep as the falling box but about 4.7 units from the hole's centre, well outside the
    // opening of radius 2, so only the ground can hide it.
    AddMesh(scene.engine, "Buried",
            {.mesh = PrimitiveMesh::Box,
             .position = {2.5f, -1.2f, 4},
             .scale = {1, 1, 1},
             .color = {0.1f, 0.1f, 1, 1}});
    AddMesh(scene.engine, "Standing",
            {.mesh = PrimitiveMesh::Box,
             .position = {-2.5f, 0.5f, 4},
             .scale = {1, 1, 1},
             .color = {0.1f, 0.1f, 1, 1}});
    // Water deeper down in the hole: seen through the opening, cutting nothing itself.
    AddMesh(scene.engine, "Water",
            {.mesh = PrimitiveMesh::Disc,
             .position = {0, -2.5f, 0},
             .scale = {4, 1, 4},
             .color = {0.1f, 0.2f, 0.9f, 1},
             .holeInterior = true});
    eng::render::Renderer renderer;
    const auto picture = Draw(renderer, scene.engine);
    Keep(picture, "hole");

    const glm::ivec4 ground = PixelAt(picture, ScreenOf(*scene.camera, {0, 0, 6}));
    EXPECT_GT(ground.g, ground.r) << "the ground is drawn in its colour";
    EXPECT_GT(Luma(ground), 100);
    // The point is the middle of the falling box's top face. Red here means that the ground was
    // cut and that the box below ground level was still drawn.
    EXPECT_TRUE(Reddish(PixelAt(picture, ScreenOf(*scene.camera, {0, -0.7f, 0}))))
        << "a box inside the hole shows through the opening";
    // This point is about 1.79 from the centre, just inside the rim, so the line of sight passes
    // through the opening there. The limit of 60 is far below the 100 that the open ground must
    // exceed.
    EXPECT_LT(Luma(PixelAt(picture, ScreenOf(*scene.camera, {1.6f, 0, 0.8f}))), 60)
        << "the hole's inside is dark";
    // The first point is the top of the buried box, the second the ground surface above it. Both
    // must give exactly the same plain ground colour; a blue box showing through would change the
    // first.
    EXPECT_EQ(PixelAt(picture, ScreenOf(*scene.camera, {2.5f, -0.7f, 4})),
              PixelAt(picture, ScreenOf(*scene.camera, {2.5f, 0, 4})))
        << "a box under the ground outside the hole is hidden by the ground";
    EXPECT_TRUE(Blueish(PixelAt(picture, ScreenOf(*scene.camera, {-2.5f, 0.5f, 3.5f}))))
        << "a box on the ground is drawn";
    // The two points lie 2.4 and about 2.83 from the hole's centre, so both are outside the
    // opening and must show the same uncut ground.
    EXPECT_EQ(PixelAt(picture, ScreenOf(*scene.camera, {0, 0, -2.4f})),
              PixelAt(picture, ScreenOf(*scene.camera, {1.5f, 0, -2.4f})))
        << "the ground in front of the rim, where the deeper water disc would project, is not cut";
    // The point is about 1.56 from the centre and clear of the falling box, whose side ends at x
    // 0.5, so the box does not cover the water here.
    EXPECT_TRUE(Blueish(PixelAt(picture, ScreenOf(*scene.camera, {1.2f, -2.5f, 1.0f}))))
        << "the water shows through the opening";
}

// This scene has no hole and its ground ends at z 3. The objects at z 8 are not covered by the
// ground from this camera, so only a cut at ground level can hide their lower parts.
TEST(Renderer, NothingBelowTheGroundShowsPastTheGroundsEdgeButTheGroundsOwnSidesDo) {
    REQUIRE_GL();
    eng::Engine engine;
    const glm::vec4 sky{0.2f, 0.3f, 0.9f, 1.0f};
    auto* camera = AddCamera(engine, {0, 10, -10}, 45.0f, sky);
    AddLight(engine, {60, 30, 0}, eng::LightShadows::None);
    AddMesh(engine, "Ground",
            {.mesh = PrimitiveMesh::Box,
             .position = {0, -0.5f, 0},
             .scale = {6, 1, 6},
             .color = kGround,
             .isGround = true});
    // Past the far edge of the ground, fully and partly below ground level.
    AddMesh(engine, "Sunk",
            {.mesh = PrimitiveMesh::Sphere,
             .position = {-1.5f, -2.0f, 8},
             .scale = {2, 2, 2},
             .color = {1, 0, 0, 1}});
    // The box reaches from y -1 to 1, so ground level runs through its middle and one object tests
    // both sides of the cut.
    AddMesh(
        engine, "Half",
        {.mesh = PrimitiveMesh::Box, .position = {1.5f, 0.0f, 8}, .scale = {1, 2, 1}, .color = {1, 0, 0, 1}});
    eng::render::Renderer renderer;
    const auto picture = Draw(renderer, engine);
    Keep(picture, "ground-edge");

    // The sky colour is read from a corner of the picture instead of being worked out from the
    // camera's colour, so the comparisons below hold whatever the drawing does to that colour.
    const glm::ivec4 skyPixel = PixelAt(picture, {20, 20});
    EXPECT_EQ(PixelAt(picture, ScreenOf(*camera, {-1.5f, -2.0f, 8})), skyPixel)
        << "a sunk sphere past the edge stays hidden";
    // The line of sight to this point passes over the ground's far edge and reaches the box's
    // front face at about y -0.31, already below ground level. It meets no part of the box that
    // should be visible.
    EXPECT_EQ(PixelAt(picture, ScreenOf(*camera, {1.5f, -0.6f, 8})), skyPixel)
        << "the part of a box below ground is cut";
    EXPECT_TRUE(Reddish(PixelAt(picture, ScreenOf(*camera, {1.5f, 0.6f, 8}))))
        << "its part above ground is drawn";
    // This is the middle of the ground's near face, half a unit below ground level. The cut
    // applied to other objects must not remove the ground itself.
    EXPECT_NE(PixelAt(picture, ScreenOf(*camera, {0, -0.5f, -3.0f})), skyPixel)
        << "the ground's own near side is drawn";
}

TEST(Renderer, ShadowsDarkenTheGroundUnderACasterOnlyWhenTheLightCastsThem) {
    REQUIRE_GL();
    struct Case {
        eng::LightShadows shadows;
        bool castShadows;
        bool darker;
    };
    // The first case has both the light's shadows and the caster's flag on. Each of the others
    // turns one of them off, so either switch alone must be enough to remove the shadow.
    for (const Case c :
         {Case{eng::LightShadows::Hard, true, true}, Case{eng::LightShadows::None, true, false},
          Case{eng::LightShadows::Hard, false, false}}) {
        HoleScene scene(c.shadows);
        // With the light straight down, the shadow lies directly under the roof, over x -1 to 1
        // and z 4 to 6. The point at x 0 is inside it and the one at x 3 is outside.
        scene.light->transform().SetEulerAngles({90, 0, 0}); // straight down
        AddMesh(scene.engine, "Roof",
                {.mesh = PrimitiveMesh::Box,
                 .position = {0, 3, 5},
                 .scale = {2, 0.2f, 2},
                 .color = {1, 1, 1, 1},
                 .castShadows = c.castShadows});
        eng::render::Renderer renderer;
        const auto picture = Draw(renderer, scene.engine);
        if (c.shadows == eng::LightShadows::Hard && c.castShadows) {
            Keep(picture, "shadow");
        }
        // Ground seen below the roof's front edge, under the roof, and in the open.
        const int under = Luma(PixelAt(picture, ScreenOf(*scene.camera, {0, 0, 5.5f})));
        const int open = Luma(PixelAt(picture, ScreenOf(*scene.camera, {3, 0, 5.5f})));
        // The shadow has to take away more than a quarter of the brightness: with 120 in the open,
        // the ground under the roof must be below 90. Without a shadow the two may differ by 3 at
        // most.
        if (c.darker) {
            EXPECT_LT(under, open * 3 / 4) << "under the roof the ground is in shadow";
        } else {
            EXPECT_NEAR(under, open, 3) << "no shadow: shadows " << (c.shadows == eng::LightShadows::Hard)
                                        << ", caster " << c.castShadows;
        }
    }
}

TEST(Renderer, RepeatedMeshesAreDrawnInstancedInAFewCalls) {
    REQUIRE_GL();
    HoleScene scene(eng::LightShadows::Hard);
    const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder};
    // The props cycle through the three kinds, 100 of each, in 15 rows of 20 from z 3 to 17. They
    // stand one unit apart and are 0.4 wide, so they do not touch.
    for (int i = 0; i < 300; ++i) {
        AddMesh(scene.engine, "Prop",
                {.mesh = kinds[i % 3],
                 .position = {static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) + 3.0f},
                 .scale = {0.4f, 0.4f, 0.4f},
                 .color = {0.9f, 0.5f, 0.2f, 1}});
    }
    eng::render::Renderer renderer;
    const auto picture = Draw(renderer, scene.engine);
    Keep(picture, "instanced");
    const eng::render::RenderStats& stats = renderer.lastStats();
    // The 300 props, the ground and the hole's disc make 302.
    EXPECT_EQ(stats.renderers, 302);
    // The hole's disc is not an instance of the main pass; props to the sides of the view
    // are left out of it.
    EXPECT_EQ(stats.instances + stats.culled, 301);
    // Without this check the sum above would also hold if nothing were ever culled.
    EXPECT_GT(stats.culled, 0);
    // Shadows: 3 caster batches; main: ground, 3 prop batches, footprint and well (looking
    // down, no sky).
    EXPECT_EQ(stats.shadowDrawCalls, 3);
    // The count follows the number of mesh kinds, not of props: a renderer that made one call per
    // prop would be far above 9.
    EXPECT_EQ(stats.drawCalls, 3 + 1 + 3 + 2);
}

TEST(Renderer, TheInterfaceIsDrawnOnTopAndAFrozenPictureKeepsTheOldFrame) {
    REQUIRE_GL();
    HoleScene scene;
    auto* marker = AddMesh(scene.engine, "Marker",
                           {.mesh = PrimitiveMesh::Box,
                            .position = {0, 0.5f, 4},
                            .scale = {2, 1, 1},
                            .color = {1, 0.1f, 0.1f, 1}});
    eng::render::Renderer renderer;
    eng::UIDrawList ui;
    // The fields are two screen corners, two texture corners, a colour and a texture id. With id 0
    // the quad shows its plain colour, so its middle at (60, 35) must be exactly blue.
    ui.quads.push_back({{10, 10}, {110, 60}, {0, 0}, {1, 1}, {0, 0, 1, 1}, 0});
    ui.quads.push_back(
        {{10, 100}, {110, 150}, {0, 0}, {1, 1}, {1, 1, 1, 1}, 987654}); // no such texture: left out
    // Worked out while the marker stands at z 4, on its front face at z 3.5. The later checks
    // reuse this screen position after the marker has moved.
    const glm::vec2 markerAt = ScreenOf(*scene.camera, {0, 0.5f, 3.5f});
    {
        const auto picture = Draw(renderer, scene.engine, &ui);
        EXPECT_EQ(PixelAt(picture, {60, 35}), glm::ivec4(0, 0, 255, 255));
        // (60, 175) lies below both quads. A white quad drawn for the unknown id would make the
        // two points differ.
        EXPECT_EQ(PixelAt(picture, {60, 125}), PixelAt(picture, {60, 175}))
            << "a quad of an unknown texture is not drawn";
    }

    // Freeze the picture with the marker in it, then move the marker away.
    eng::UITextures& textures = eng::UITextures::Get();
    const int frozen = textures.CreateRenderTexture(270, 480, 24);
    textures.RequestCapture(frozen);
    // The capture has to be served before the marker moves, because this call draws the scene as
    // it stands now. Moved first, the marker would be missing from the frozen picture.
    renderer.ServeCaptures(scene.engine);
    marker->transform().SetPosition({0, 0.5f, 40});
    eng::UIDrawList cover;
    // The quad stretches the 270x480 texture over the whole 540x960 picture, twice its size each
    // way, so positions on screen match those of a live frame.
    cover.quads.push_back({{0, 0}, {540, 960}, {0, 0}, {1, 1}, {1, 1, 1, 1}, frozen});
    const auto withCover = Draw(renderer, scene.engine, &cover);
    const auto without = Draw(renderer, scene.engine);
    Keep(withCover, "frozen");
    EXPECT_TRUE(Reddish(PixelAt(withCover, markerAt)))
        << "the frozen picture still shows the marker, upright";
    EXPECT_FALSE(Reddish(PixelAt(without, markerAt))) << "the live scene no longer has it";
    EXPECT_TRUE(Reddish(PixelAt(withCover, {markerAt.x, markerAt.y + 10})))
        << "the picture is not upside down";

    textures.Release(frozen);
    // No capture is waiting now; the call lets the renderer catch up with the release before its
    // textures are counted.
    renderer.ServeCaptures(scene.engine);
    EXPECT_EQ(renderer.renderTextureCount(), 0u) << "a released render texture frees its GPU picture";

    // A capture of the picture's own size asked for in a frame is that frame's picture: the
    // scene is drawn once, into the texture, and shown with the interface over it.
    marker->transform().SetPosition({0, 0.5f, 4});
    const auto live = Draw(renderer, scene.engine, &ui);
    // Read at once, since the next Draw replaces the stats.
    const int liveCalls = renderer.lastStats().drawCalls;
    const int full = textures.CreateRenderTexture(540, 960, 24);
    textures.RequestCapture(full);
    const auto captured = Draw(renderer, scene.engine, &ui);
    // Drawing the scene once for the texture and again for the screen would add all of the scene's
    // calls instead of one.
    EXPECT_EQ(renderer.lastStats().drawCalls, liveCalls + 1) << "the scene's calls once, one copy";
    EXPECT_EQ(PixelAt(captured, {60, 35}), glm::ivec4(0, 0, 255, 255))
        << "the interface is drawn over the copy";
    for (const glm::vec2 at :
         {markerAt, glm::vec2(markerAt.x, markerAt.y + 10), glm::vec2(270, 900), glm::vec2(400, 300)}) {
        // The difference is taken channel by channel and the largest of red, green and blue
        // counts. Two levels are allowed for the copy; alpha is not compared.
        const glm::ivec4 d = glm::abs(PixelAt(live, at) - PixelAt(captured, at));
        EXPECT_LE(std::max({d.r, d.g, d.b}), 2) << "at " << at.x << "," << at.y;
    }
    textures.Release(full);
}

TEST(Renderer, ABrokenShaderIsReportedWithItsFileAndLine) {
    REQUIRE_GL();
    // The undefined name is on the third line of the body, but the prelude pushes it further down
    // in the compiled text. Passing the prelude's line count lets the error give the line within
    // the file.
    const std::string source =
        eng::render::ShaderPrelude(eng::render::GlslDialect::Desktop330) +
        "out vec4 fragColor;\nvoid main() {\n    fragColor = vec4(undefinedThing, 1.0);\n}\n";
    try {
        (void)eng::render::ShaderProgram::Compile(
            GL_FRAGMENT_SHADER, source, "broken.frag.glsl",
            eng::render::PreludeLineCount(eng::render::GlslDialect::Desktop330));
        FAIL() << "the shader compiled";
    } catch (const eng::render::RenderError& e) {
        const std::string what = e.what();
        // The colon after the 3 matters: it keeps a line such as 30 from matching. The folder is
        // expected in the message although only the bare file name was passed in.
        EXPECT_NE(what.find("render/shaders/broken.frag.glsl:3:"), std::string::npos) << what;
        EXPECT_NE(what.find("undefinedThing"), std::string::npos) << what;
    }
}

} // namespace
