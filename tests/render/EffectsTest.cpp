// Looks at the effects drawn over the scene: trails, particles and world texts, each where it
// stands, hidden by opaque meshes in front, one draw call per kind; and at the strip and quad
// geometry built for them.
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TextMesh.h"
#include "engine/graphics/TrailRenderer.h"
#include "render/EffectsRenderer.h"
#include "render/SceneCollector.h"
#include "tests/render/RenderTestScene.h"

#include <glm/geometric.hpp>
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

using rendertest::kGround;

// Asks for a clear lead of red instead of an exact colour, so shading and blending may shift the
// pixel: (200, 130, 130) passes with a lead of 70, (200, 145, 130) fails on green.
bool Reddish(glm::ivec4 c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
// Sum of the channel differences without alpha; 0 means the two pixels show the same colour.
int Difference(glm::ivec4 a, glm::ivec4 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Ground, a camera above and behind the origin, a light; effects are added per test.
struct EffectsScene {
    eng::Engine engine;
    // Owned by the engine; the pointer is good for as long as the scene lives.
    eng::Camera* camera = nullptr;

    EffectsScene() {
        camera = AddCamera(engine, {0, 10, -10}, 45.0f);
        AddLight(engine, {60, 30, 0}, eng::LightShadows::None);
        // One unit thick and centred at y = -0.5, so its top face lies at y = 0 and effects with a
        // positive y stand above it.
        AddMesh(engine, "Ground",
                {.mesh = PrimitiveMesh::Box,
                 .position = {0, -0.5f, 0},
                 .scale = {40, 1, 40},
                 .color = kGround,
                 .isGround = true});
    }

    // Lays nine evenly spaced points, stamped 0.0 to 0.8. The trail's time of 10 is far longer
    // than that span, so no point falls off while the strip is built.
    eng::TrailRenderer* AddTrail(glm::vec3 from, glm::vec3 to, float width, glm::vec4 color) {
        auto* trail = engine.CreateGameObject("Trail")->AddComponent<eng::TrailRenderer>();
        trail->time = 10.0f;
        trail->startWidth = trail->endWidth = width;
        // A single colour key and a single alpha key give the same colour from head to tail; alpha
        // has its own keys, so it is passed apart from the rgb.
        trail->colorGradient = eng::Gradient({{0.0f, glm::vec3(color)}}, {{0.0f, color.a}});
        for (int i = 0; i <= 8; ++i) {
            trail->AddPoint(glm::mix(from, to, static_cast<float>(i) / 8.0f),
                            0.1 * i); // the head ends at `to`
        }
        return trail;
    }
    // Puts the particles straight into the system's list instead of emitting them, so a test knows
    // their number and places exactly.
    eng::ParticleSystem* AddParticles(std::initializer_list<glm::vec3> positions, float size,
                                      glm::vec4 color) {
        auto* system = engine.CreateGameObject("Particles")->AddComponent<eng::ParticleSystem>();
        for (const glm::vec3& p : positions) {
            system->particles.push_back({p, glm::vec3(0.0f), size, color, 1.0f});
        }
        return system;
    }
    eng::TextMesh* AddText(glm::vec3 position, const std::string& text, float size, glm::vec4 color) {
        eng::GameObject* go = engine.CreateGameObject("Text");
        go->transform().SetPosition(position);
        auto* mesh = go->AddComponent<eng::TextMesh>();
        mesh->text = text;
        mesh->fontSize = size;
        mesh->color = color;
        return mesh;
    }
};

TEST(EffectsRenderer, EachKindIsDrawnWhereItStandsAndNowhereElse) {
    REQUIRE_GL();
    EffectsScene scene;
    eng::render::Renderer renderer;
    const auto before = Draw(renderer, scene.engine);
    // With no effects in the scene no kind costs a draw call. This picture also serves as the
    // baseline for the probes below.
    EXPECT_EQ(renderer.lastStats().effectDrawCalls, 0);

    // The trail runs along z = 4, the particles stand at z = 0 and the text at z = -2, so each
    // probe can be tied to one kind.
    scene.AddTrail({-4, 1, 4}, {4, 1, 4}, 0.8f, {1, 0, 0, 1});
    scene.AddParticles({{-3, 1, 0}, {3, 1, 0}}, 0.8f, {1, 0.05f, 0.05f, 1});
    scene.AddText({0, 2, -2}, "+88", 1.5f, {1, 1, 1, 1});
    const auto after = Draw(renderer, scene.engine);
    Keep(after, "effects");

    EXPECT_TRUE(Reddish(PixelAt(after, ScreenOf(*scene.camera, {0, 1, 4})))) << "the trail's middle";
    // Half a unit in from the tail at x = -4, between the last two points, so it also shows that
    // the strip is filled between points.
    EXPECT_TRUE(Reddish(PixelAt(after, ScreenOf(*scene.camera, {-3.5f, 1, 4})))) << "near the trail's tail";
    EXPECT_TRUE(Reddish(PixelAt(after, ScreenOf(*scene.camera, {-3, 1, 0})))) << "a particle";
    EXPECT_TRUE(Reddish(PixelAt(after, ScreenOf(*scene.camera, {3, 1, 0})))) << "the other particle";
    for (const glm::vec3 away :
         {glm::vec3(0, 1, 7), glm::vec3(0, 1, 1), glm::vec3(-6, 1, 4), glm::vec3(6, 0, -3)}) {
        // Exact equality with the baseline: the probes lie beyond the trail, between the two
        // particles, past the tail and on the open ground, where not even a faint blend may show.
        EXPECT_EQ(PixelAt(after, ScreenOf(*scene.camera, away)),
                  PixelAt(before, ScreenOf(*scene.camera, away)))
            << "nothing is drawn at " << away.x << "," << away.y << "," << away.z;
    }

    // The text: bright glyph pixels around its centre, and none a line height off to the side.
    const glm::vec2 centre = ScreenOf(*scene.camera, {0, 2, -2});
    const glm::vec2 beside = ScreenOf(*scene.camera, {3.5f, 2, -2});
    // The length in pixels of 3.5 world units at the text's depth. Measuring the grid below in it
    // ties the samples to the world, whatever the picture's size.
    const float reach = std::abs(beside.x - centre.x);
    int bright = 0, changedBeside = 0;
    for (int dy = -20; dy <= 20; dy += 2) {
        for (int dx = -60; dx <= 60; dx += 2) {
            // dx of 60 becomes half a reach, so the grid spans 1.75 units to either side of the
            // centre and about 0.58 up and down.
            const glm::vec2 at = centre + glm::vec2(dx, dy) * (reach / 120.0f);
            const glm::ivec4 c = PixelAt(after, at);
            bright += (c.r > 220 && c.g > 220 && c.b > 220) ? 1 : 0;
            // The same grid moved right by 2.2 x 3.5 = 7.7 units; its nearest sample is still
            // almost 6 units from the text's centre.
            const glm::vec2 off = at + glm::vec2(2.2f * reach, 0.0f);
            changedBeside += Difference(PixelAt(after, off), PixelAt(before, off)) > 0 ? 1 : 0;
        }
    }
    // The grid has 61 x 21 = 1281 samples, so only a small share has to fall on a glyph; the gaps
    // between strokes do not matter.
    EXPECT_GT(bright, 40) << "the text's glyphs are drawn from the font atlas";
    EXPECT_EQ(changedBeside, 0);
    EXPECT_EQ(renderer.lastStats().effectDrawCalls, 3) << "one draw call per kind";
}

TEST(EffectsRenderer, ManyOfAKindStillTakeOneDrawCallAndOpaqueMeshesInFrontHideThem) {
    REQUIRE_GL();
    EffectsScene scene;
    // A wall between the camera and the far half of the particles.
    AddMesh(scene.engine, "Wall",
            {.mesh = PrimitiveMesh::Box,
             .position = {2.5f, 1.5f, 2},
             .scale = {3, 3, 0.5f},
             .color = {0.1f, 0.1f, 0.9f, 1}});
    scene.AddParticles({{-2.5f, 1.5f, 4}, {2.5f, 1.5f, 4}}, 1.0f, {1, 0, 0, 1});
    // A second system and a second trail on objects of their own, so the count at the end tests
    // batching across components, not just within one.
    scene.AddParticles({{-1, 0.5f, 0}}, 0.5f, {1, 0, 0, 1});
    scene.AddTrail({-4, 0.5f, 6}, {0, 0.5f, 6}, 0.5f, {1, 0, 0, 1});
    scene.AddTrail({1, 0.5f, 6}, {4, 0.5f, 6}, 0.5f, {1, 0, 0, 1});
    eng::render::Renderer renderer;
    const auto picture = Draw(renderer, scene.engine);
    Keep(picture, "effects-depth");

    EXPECT_TRUE(Reddish(PixelAt(picture, ScreenOf(*scene.camera, {-2.5f, 1.5f, 4})))) << "in the open";
    // The wall spans x 1 to 4, y 0 to 3 and z 1.75 to 2.25. The line from the camera at (0, 10,
    // -10) to this particle meets its front face near (2.1, 2.9), just under the top edge, so blue
    // must win over the particle's red.
    const glm::ivec4 hidden = PixelAt(picture, ScreenOf(*scene.camera, {2.5f, 1.5f, 4}));
    EXPECT_GT(hidden.b, hidden.r) << "behind the wall the wall shows";
    EXPECT_EQ(renderer.lastStats().effectDrawCalls, 2)
        << "two systems and two trails: one call for each kind";
}

// Checks the vertices themselves: Collect is static and fills plain lists, so this needs no GL
// context or renderer. Position 0 of the curve and the gradient is the head, position 1 the tail.
TEST(EffectsGeometry, ATrailIsAStripOfItsWidthAcrossItsLineAndFollowsItsCurveAndGradient) {
    EffectsScene scene;
    auto* trail = scene.AddTrail({-4, 1, 0}, {4, 1, 0}, 1.0f, {1, 1, 1, 1});
    // Full width at the head, none at the tail; opaque red at the head, clear blue at the tail.
    trail->widthCurve =
        eng::AnimationCurve({{0.0f, 2.0f}, {1.0f, 0.0f}}, eng::AnimationCurve::Interpolation::Linear);
    trail->colorGradient =
        eng::Gradient({{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    eng::render::FrameScene frame;
    // Must come before the effects are collected, since it fills frame.camera, which the strip is
    // turned towards.
    eng::render::CollectScene(scene.engine, nullptr, frame);
    eng::render::EffectsRenderer::Geometry geometry;
    eng::render::EffectsRenderer::Collect(scene.engine, frame.camera, geometry);

    ASSERT_EQ(geometry.trails.size(), 8u * 6u) << "nine points, eight quads of two triangles";
    EXPECT_TRUE(geometry.particles.empty());
    EXPECT_TRUE(geometry.texts.empty());
    // The first quad starts at the head, (4, 1, 0): its two head corners lie across the line.
    const auto& headLeft = geometry.trails[0];
    const auto& headRight = geometry.trails[1];
    // The width curve gives 2 at the head, and the trail's own start width is 1, so the two
    // corners lie 2 apart.
    EXPECT_NEAR(glm::distance(headLeft.position, headRight.position), 2.0f, 1e-4f);
    EXPECT_NEAR(headLeft.position.x, 4.0f, 1e-4f) << "across the strip, not along it";
    // A dot product of 0 means that the edge between the corners is at right angles to the line
    // from the head to the camera, so the strip shows its full width.
    EXPECT_NEAR(glm::dot(headLeft.position - headRight.position,
                         glm::normalize(frame.camera.position - glm::vec3(4, 1, 0))),
                0.0f, 1e-3f)
        << "turned to face the camera";
    EXPECT_EQ(headLeft.color, glm::vec4(1, 0, 0, 1));
    const auto& tail = geometry.trails.back();
    // The width is 0 at the tail, so both corners there fall on the last point and it does not
    // matter which of them ends the list.
    EXPECT_NEAR(tail.position.x, -4.0f, 1e-4f);
    EXPECT_NEAR(tail.color.a, 0.0f, 1e-5f);
    EXPECT_NEAR(tail.color.b, 1.0f, 1e-5f);
}

// Each object here lacks just one thing it needs to be seen, so a vertex in one of the lists
// points to the check that failed.
TEST(EffectsGeometry, WhatCannotBeSeenIsLeftOut) {
    EffectsScene scene;
    auto* trail = scene.engine.CreateGameObject("Short")->AddComponent<eng::TrailRenderer>();
    trail->AddPoint({0, 1, 0}, 0.0);                     // one point is no strip yet
    scene.AddParticles({{0, 1, 0}}, 0.0f, {1, 1, 1, 1}); // shrunk to nothing
    scene.AddText({0, 1, 0}, "+5", 1.0f, {1, 1, 1, 0});  // faded out
    scene.AddText({0, 1, 0}, "", 1.0f, {1, 1, 1, 1});
    // Opaque and with the same text as the faded one, so being disabled is all that keeps it out.
    auto* disabled = scene.AddText({0, 1, 0}, "+5", 1.0f, {1, 1, 1, 1});
    disabled->SetEnabled(false);
    eng::render::FrameScene frame;
    eng::render::CollectScene(scene.engine, nullptr, frame);
    eng::render::EffectsRenderer::Geometry geometry;
    eng::render::EffectsRenderer::Collect(scene.engine, frame.camera, geometry);
    EXPECT_TRUE(geometry.trails.empty());
    EXPECT_TRUE(geometry.particles.empty());
    EXPECT_TRUE(geometry.texts.empty());
}

// Uses a bare trail without a game object or a frame: adding a point is itself what drops the old
// ones, measured against the newest stamp.
TEST(EffectsGeometry, TrailPointsOlderThanTheTrailsTimeFallOff) {
    eng::TrailRenderer trail;
    trail.time = 0.3f;
    trail.AddPoint({0, 0, 0}, 0.0);
    trail.AddPoint({1, 0, 0}, 0.2);
    // Now the first point is 0.4 old, over the limit of 0.3, and goes; the second is 0.2 old and
    // stays. When the second was added, the first was only 0.2 old and was kept.
    trail.AddPoint({2, 0, 0}, 0.4);
    ASSERT_EQ(trail.points().size(), 2u);
    EXPECT_EQ(trail.points().front().position, glm::vec3(2, 0, 0)) << "newest first";
    EXPECT_EQ(trail.points().back().position, glm::vec3(1, 0, 0));
}

} // namespace
