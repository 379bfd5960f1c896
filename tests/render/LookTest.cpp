// The finish of the picture: edges smoothed by multisampling, a sky that deepens overhead and
// a haze that takes the far world into the horizon's colour.
#include "tests/render/RenderTestScene.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using eng::PrimitiveMesh;
using rendertest::AddCamera;
using rendertest::AddLight;
using rendertest::AddMesh;
using rendertest::Draw;
using rendertest::Keep;
using rendertest::PixelAt;
using rendertest::ScreenOf;

// Adds up the red, green and blue differences and leaves alpha out, so the result runs from 0 for
// equal colours to 765 for black against white.
int Distance(glm::ivec4 a, glm::ivec4 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Pixels that are neither of the two flat colours of the picture: the blend along an edge.
int InBetween(const eng::render::Picture& picture, glm::ivec4 a, glm::ivec4 b) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const glm::ivec4 c = PixelAt(picture, {x, y});
            // A pixel has to be more than 24 away from both colours to count, so slight shading
            // differences within a flat area are not taken for edge blending.
            if (Distance(c, a) > 24 && Distance(c, b) > 24) {
                ++count;
            }
        }
    }
    return count;
}

TEST(Look, MultisamplingBlendsTheEdgeBetweenTwoColours) {
    REQUIRE_GL();
    struct Case {
        int samples;
        bool smooth;
    };
    // Each case builds its own engine and renderer, so the sample count of one run cannot carry
    // over into the next.
    for (const Case c : {Case{1, false}, Case{4, true}}) {
        eng::Engine engine;
        // Straight down on a red disc lying on green ground: its rim runs through every slope.
        auto* camera = AddCamera(engine, {0, 12, -0.01f}, 89.9f);
        AddLight(engine, {90, 0, 0}, eng::LightShadows::None);
        AddMesh(engine, "Ground",
                {.mesh = PrimitiveMesh::Box,
                 .position = {0, -0.5f, 0},
                 .scale = {60, 1, 60},
                 .color = {0.2f, 0.7f, 0.2f, 1},
                 .isGround = true});
        // The slab is 0.1 high and centred at y = 0.05, so it rests on the ground's top at y = 0
        // and its upper face lies at y = 0.1, where `top` is sampled below. It reaches 1.5 from
        // the origin, which leaves {4, 0, 4} on bare ground.
        AddMesh(engine, "Disc",
                {.mesh = PrimitiveMesh::Box,
                 .position = {0, 0.05f, 0},
                 .scale = {3, 0.1f, 3},
                 .color = {0.9f, 0.1f, 0.1f, 1}});
        engine.Frame(0.02f);
        eng::render::Renderer renderer;
        renderer.SetMultisample(c.samples);
        const auto picture = Draw(renderer, engine);
        Keep(picture, "edges-" + std::to_string(c.samples));
        const glm::ivec4 ground = PixelAt(picture, ScreenOf(*camera, {4, 0, 4}));
        const glm::ivec4 top = PixelAt(picture, ScreenOf(*camera, {0, 0.1f, 0}));
        // This has to hold before the count means anything: with the colours over 200 apart, the
        // two bands of 24 around them cannot overlap and leave room for blends between.
        ASSERT_GT(Distance(ground, top), 200) << "two clearly different colours";
        const int blended = InBetween(picture, ground, top);
        if (c.smooth) {
            EXPECT_GT(blended, 100) << "a 4x-sampled edge has pixels between the two colours";
        } else {
            EXPECT_LT(blended, 10) << "one sample per pixel: each pixel is one colour or the other";
        }
    }
}

TEST(Look, TheSkyDeepensOverheadAndTheFarGroundFadesIntoTheHorizon) {
    REQUIRE_GL();
    eng::Engine engine;
    const glm::vec4 background{0.55f, 0.8f, 0.96f, 1.0f};
    // Level with the ground and looking along it: sky above, a long field below.
    auto* camera = AddCamera(engine, {0, 2, -10}, 0.0f, background);
    AddLight(engine, {60, 30, 0}, eng::LightShadows::None);
    // The field's top is at y = 0 and it runs from z = -10, right under the camera, to z = 310.
    AddMesh(engine, "Field",
            {.mesh = PrimitiveMesh::Box,
             .position = {0, -0.5f, 150},
             .scale = {400, 1, 320},
             .color = {0.3f, 0.6f, 0.2f, 1},
             .isGround = true});
    engine.Frame(0.02f);
    eng::render::Renderer renderer;
    const auto picture = Draw(renderer, engine);
    Keep(picture, "sky");
    const glm::ivec4 high = PixelAt(picture, {270, 5});
    // The camera is at height 2, so a point 6 high and 2010 away lies barely above eye level: this
    // reads the sky just over the horizon, not the field.
    const glm::ivec4 horizon = PixelAt(picture, ScreenOf(*camera, {0, 6, 2000}));
    EXPECT_LT(high.r + high.g, horizon.r + horizon.g) << "the sky overhead is deeper than at the horizon";
    EXPECT_GT(high.b, high.r) << "and still blue";
    const glm::ivec4 nearField = PixelAt(picture, ScreenOf(*camera, {0, 0, 5}));
    const glm::ivec4 farField = PixelAt(picture, ScreenOf(*camera, {0, 0, 250}));
    EXPECT_GT(nearField.g, nearField.r + 40) << "the near field is green";
    // The haze must remove more than two thirds of the colour difference: if the near field were
    // 300 from the horizon, the far one would have to be under 100.
    EXPECT_LT(Distance(farField, horizon), Distance(nearField, horizon) / 3)
        << "the far field has faded into the horizon's haze";
}

} // namespace
