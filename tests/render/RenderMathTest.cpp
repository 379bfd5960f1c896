// The renderer's parts that need no GL: primitive meshes, the letterbox and pointer mapping,
// shader log translation and the interpolation of physics motion.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "render/Letterbox.h"
#include "render/MotionInterpolator.h"
#include "render/PrimitiveGeometry.h"
#include "render/ShaderSource.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using eng::PrimitiveMesh;
using eng::render::PixelRect;

TEST(PrimitiveGeometry, EveryMeshIsClosedOutwardWoundAndWithinItsBounds) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 lo, hi;
        bool flat;           // faces up, no inside
        std::size_t corners; // each corner once: 16 segments round, the sphere 8 stacks high
    };
    // The corner counts are rings plus single points. The sphere's 8 stacks have 7 rings of 16
    // between them and 2 poles, 114 in all; the cylinder has 2 rings and 2 cap centres, the cone
    // one ring, its tip and its base centre. The disc is rounder, with 24 rim corners and a
    // centre.
    for (const Case& c :
         {Case{PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, 8},
          Case{PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, 7 * 16 + 2},
          Case{PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, false, 2 * 16 + 2},
          Case{PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, false, 8 * 16 + 2},
          Case{PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, 16 + 2},
          Case{PrimitiveMesh::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, true, 4},
          Case{PrimitiveMesh::Disc, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, true, 24 + 1}}) {
        const auto g = eng::render::BuildPrimitive(c.mesh);
        const int index = eng::render::MeshIndex(c.mesh);
        // Without this an empty mesh would slip through the loops below, which check nothing when
        // there are no triangles.
        ASSERT_GT(g.triangleCount(), 0u) << index;
        ASSERT_EQ(g.indices.size() % 3, 0u) << index;
        EXPECT_EQ(g.positions.size(), c.corners) << "mesh " << index << " repeats corners";
        // Asserted before the triangles are walked, because a bad index would make the corner
        // lookups below read past the positions.
        for (const uint32_t i : g.indices) {
            ASSERT_LT(i, g.positions.size()) << index;
        }
        // The bounds start inside out, so the first corner replaces both. Only corners that a
        // triangle uses widen them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        glm::vec3 areaSum(0.0f); // a closed surface's face normals sum to zero
        const glm::vec3 centre = (c.lo + c.hi) * 0.5f;
        for (std::size_t i = 0; i < g.triangleCount(); ++i) {
            const glm::vec3 a = g.Corner(i, 0), b = g.Corner(i, 1), d = g.Corner(i, 2);
            // The cross product points to the side from which a, b, d run counter-clockwise, and
            // its length is twice the triangle's area. That weighting by area is what lets the sum
            // over a closed surface cancel out.
            const glm::vec3 n = glm::cross(b - a, d - a);
            areaSum += n;
            const glm::vec3 mid = (a + b + d) / 3.0f;
            // The closed shapes are convex, so the direction from the centre of the bounds to a
            // triangle's middle is outward enough to test the winding. A flat mesh has no inside,
            // so up is used instead.
            const glm::vec3 out = c.flat ? glm::vec3(0, 1, 0) : mid - centre;
            EXPECT_GT(glm::dot(n, out), 0.0f) << "mesh " << index << " triangle " << i << " faces inwards";
            for (const glm::vec3& p : {a, b, d}) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                // The radius is measured from the mesh's own origin, and no corner may lie beyond
                // it.
                EXPECT_LE(glm::length(p), eng::render::BoundingRadius(c.mesh) + 1e-4f) << index;
            }
        }
        EXPECT_NEAR(glm::length(lo - c.lo), 0.0f, 0.02f) << index;
        EXPECT_NEAR(glm::length(hi - c.hi), 0.0f, 0.02f) << index;
        // An open mesh cannot cancel out: the two triangles of the 1 x 1 plane add up to a vector
        // of length 2 pointing up.
        if (!c.flat) {
            EXPECT_NEAR(glm::length(areaSum), 0.0f, 1e-3f) << "mesh " << index << " has a gap";
        }
    }
    // The well faces inwards: its floor up, its walls towards its axis.
    const auto well = eng::render::BuildWell();
    for (std::size_t i = 0; i < well.triangleCount(); ++i) {
        const glm::vec3 a = well.Corner(i, 0), b = well.Corner(i, 1), d = well.Corner(i, 2);
        const glm::vec3 mid = (a + b + d) / 3.0f;
        // A triangle whose middle lies at the bottom, y = -1, counts as floor. Any other counts as
        // wall and is tested against the level direction from its middle back to the y axis.
        const glm::vec3 in = mid.y < -0.999f ? glm::vec3(0, 1, 0) : glm::vec3(-mid.x, 0, -mid.z);
        EXPECT_GT(glm::dot(glm::cross(b - a, d - a), in), 0.0f) << "well triangle " << i;
    }
}

TEST(Letterbox, ThePortraitPictureIsCentredWithBarsOnTheLongSides) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    // The picture keeps the shape 540:960. At 1920x1080 the height limits it: 1080 * 540 / 960 =
    // 607.5, rounded to 608, and (1920 - 608) / 2 = 656 is left on each side. At 540x1200 the
    // width limits it, leaving (1200 - 960) / 2 = 120 above and below. A window without width
    // gives an empty rectangle.
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}}, Case{1080, 1920, {0, 0, 1080, 1920}},
                          Case{1920, 1080, {656, 0, 608, 1080}}, // landscape: bars left and right
                          Case{540, 1200, {0, 120, 540, 960}},   // taller: bars top and bottom
                          Case{0, 960, {}}}) {
        EXPECT_EQ(eng::render::LetterboxRect(c.w, c.h), c.expected) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, WindowPointsMapIntoTheLogicalPictureUndoingBarsAndPixelDensity) {
    struct Case {
        glm::vec2 point;
        glm::ivec2 window, drawable;
        glm::vec2 expected;
    };
    // In the third case the point is 304 pixels into a picture 608 wide, so x = 304 / 608 * 540 =
    // 270. Each axis is clamped by itself: x = 10 lies on the left bar and becomes 0 while y is
    // still scaled to about 444. In the last case 1100 - 120 = 980 is cut to 960.
    for (const Case& c :
         {Case{{270, 480}, {540, 960}, {540, 960}, {270, 480}},
          Case{{270, 480}, {540, 960}, {1080, 1920}, {270, 480}},         // high-DPI: twice the pixels
          Case{{656 + 304, 540}, {1920, 1080}, {1920, 1080}, {270, 480}}, // centre between bars
          Case{{656, 0}, {1920, 1080}, {1920, 1080}, {0, 0}},             // the picture's corner
          Case{{10, 500}, {1920, 1080}, {1920, 1080}, {0, 500.0f * 960.0f / 1080.0f}}, // over a bar: clamped
          Case{{270, 1100}, {540, 1200}, {540, 1200}, {270, 960}}}) {
        const glm::vec2 got = eng::render::WindowToLogical(c.point, c.window, c.drawable);
        EXPECT_NEAR(got.x, c.expected.x, 0.6f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(got.y, c.expected.y, 0.6f) << c.point.x << "," << c.point.y;
    }
}

TEST(ShaderSource, CompileLogsPointAtTheShaderFilesOwnLines) {
    const int prelude = eng::render::PreludeLineCount(eng::render::GlslDialect::Desktop330);
    EXPECT_EQ(prelude, 1);
    EXPECT_EQ(eng::render::PreludeLineCount(eng::render::GlslDialect::Es300), 3);
    struct Case {
        std::string log, expected;
    };
    for (const Case& c : {Case{"0:13(5): error: `x' undeclared\n", "f.glsl:12: error: `x' undeclared\n"},
                          Case{"0(13) : error C1008: undefined variable \"x\"\n",
                               "f.glsl:12: error C1008: undefined variable \"x\"\n"},
                          Case{"ERROR: 0:13: 'x' : undeclared identifier\n",
                               "f.glsl:12: error: 'x' : undeclared identifier\n"},
                          Case{"0:1(1): error: in the prelude\n", "f.glsl:1: error: in the prelude\n"},
                          Case{"link failed somehow\n\n", "f.glsl: link failed somehow\n"}}) {
        EXPECT_EQ(eng::render::TranslateCompileLog(c.log, "f.glsl", prelude), c.expected) << c.log;
    }
}

// Stands in for the physics world: each step moves the body by one unit along x.
struct MovingBody : eng::PhysicsHook {
    eng::Ref<eng::Transform> body;
    void Step(float) override {
        // The test destroys the body and then runs another frame, so a step has to cope with a
        // reference that no longer leads to a transform.
        if (eng::Transform* t = body.Get()) {
            t->SetPosition(t->position() + glm::vec3(1, 0, 0));
        }
    }
};

TEST(MotionInterpolator, BodiesAreDrawnBetweenTheirLastTwoStepPosesUnlessMovedSince) {
    eng::Engine engine;
    MovingBody physics;
    eng::GameObject* go = engine.CreateGameObject("Body");
    physics.body = &go->transform();
    engine.SetPhysics(&physics);
    {
        // Made after SetPhysics, because it wraps the hook it finds in the engine and takes its
        // place. The inner block ends its life before the last check, which needs the old hook
        // back.
        eng::render::MotionInterpolator motion(engine);
        EXPECT_EQ(engine.physics(), &motion);
        motion.Track(go->transform());
        glm::vec3 p;
        glm::quat r;

        engine.Frame(0.02f); // one step: x = 1, only one pose recorded
        motion.DrawPose(go->transform(), p, r);
        EXPECT_FLOAT_EQ(p.x, 1.0f) << "no earlier pose: drawn where it is";

        // A step lasts 0.02, so 0.01 is left over and Alpha is 0.01 / 0.02 = 0.5. The drawn x is 1
        // + 0.5 * (2 - 1) = 1.5.
        engine.Frame(0.03f); // one more step (x = 2) and half a step of time past it
        EXPECT_NEAR(motion.Alpha(), 0.5f, 1e-3f);
        motion.DrawPose(go->transform(), p, r);
        EXPECT_NEAR(p.x, 1.5f, 1e-3f) << "half-way between the steps";
        // The offset leads from the real pose to the drawn one: 1.5 - 2 = -0.5. Column 3 of a glm
        // matrix holds the translation.
        const glm::mat4 offset = motion.DrawOffset(go->transform());
        EXPECT_NEAR(offset[3].x, -0.5f, 1e-3f) << "children move by the same offset";

        // The transform no longer matches the pose its last step left, so it is drawn exactly
        // where it was put and the offset is the identity. Blending would show it sliding across
        // the gap.
        go->transform().SetPosition({10, 0, 0}); // a teleport from game code
        motion.DrawPose(go->transform(), p, r);
        EXPECT_FLOAT_EQ(p.x, 10.0f);
        EXPECT_EQ(motion.DrawOffset(go->transform()), glm::mat4(1.0f));

        engine.Destroy(go);
        // The count is read only after another frame has followed the Destroy.
        engine.Frame(0.02f);
        EXPECT_EQ(motion.trackedCount(), 0u) << "destroyed transforms are forgotten";
    }
    EXPECT_EQ(engine.physics(), &physics) << "the wrapped hook is given back";
}

} // namespace
