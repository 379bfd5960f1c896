// The transform's cached world matrices and change versions: whatever is written, and in
// whatever order, a descendant's world matrix is the one made afresh from the chain, its change
// version moves on with every write above it (physics tells game-side moves by it), and a value
// set to the very bits it had keeps the cached matrices but still counts as a write.
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MatrixSteps.h"
#include "engine/QuatSteps.h"

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

// Compares storage, not values: +0 and -0 differ here although == calls them equal, and a NaN
// matches a NaN with the same bits. It suits types without padding, such as the glm vectors,
// quaternions and matrices passed to it.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The world matrix of `t` made from its chain's local values, with no cache.
glm::mat4 Fresh(const eng::Transform& t) {
    // Read from the right: a point is scaled, then turned, then moved.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    // The chain is multiplied from the root down, as (root * mid) * leaf. Float products grouped
    // another way can differ in the last bits, which SameBits would report.
    return t.parent() ? Fresh(*t.parent()) * local : local;
}

// A small hierarchy: root holds mid, and mid holds both leaf and sibling. The pointers refer to
// transforms of objects made by `engine`, so they are good for as long as the Chain is.
struct Chain {
    eng::Engine engine;
    eng::Transform* root;
    eng::Transform* mid;
    eng::Transform* leaf;
    eng::Transform* sibling;
    Chain() {
        root = &engine.CreateGameObject("root")->transform();
        mid = &engine.CreateGameObject("mid")->transform();
        leaf = &engine.CreateGameObject("leaf")->transform();
        sibling = &engine.CreateGameObject("sibling")->transform();
        // The links are made before any local value is written, so the numbers set below are the
        // ones the chain ends up with.
        mid->SetParent(root, false);
        leaf->SetParent(mid, false);
        sibling->SetParent(mid, false);
        root->SetLocalPosition({1, 2, 3});
        mid->SetLocalEulerAngles({0, 30, 0});
        leaf->SetLocalPosition({0, -0.5f, 0.25f});
        leaf->SetLocalScale({0.2f, 1, 0.3f});
    }
};

TEST(Transform, EveryWriteAboveReachesTheWorldMatricesAndVersionsBelow) {
    using Write = std::function<void(Chain&)>;
    struct Case {
        const char* what;
        Write write;
    };
    // Each case is one write, or a short run of them, on the root or the middle. The leaf is not
    // written itself, so any change seen there has come down the chain.
    const Case cases[] = {
        {"the root moves",
         [](Chain& c) {
             c.root->SetLocalPosition({4, 0, -1});
         }},
        {"the middle turns by Euler angles",
         [](Chain& c) {
             c.mid->SetLocalEulerAngles({28, 0, 0});
         }},
        {"the middle turns by a quaternion that is not unit",
         [](Chain& c) { c.mid->SetLocalRotation(glm::quat(2, 0.3f, 0, 0)); }},
        {"the root grows",
         [](Chain& c) {
             c.root->SetLocalScale({2, 2, 2});
         }},
        {"the root is placed and turned",
         [](Chain& c) {
             c.root->SetLocalPositionAndRotation({0, 1, 0}, glm::angleAxis(0.4f, glm::vec3(0, 0, 1)));
         }},
        {"the root moves twice, the second time while still dirty",
         [](Chain& c) {
             c.root->SetLocalPosition({5, 5, 5});
             c.root->SetLocalPosition({6, 5, 5});
         }},
        {"the middle moves after the sibling's matrix was made again",
         [](Chain& c) {
             // After this write just the sibling is read, so the leaf is still out of date when
             // the middle moves. The second write has to reach a child that was refreshed as well
             // as one that was not.
             c.root->SetLocalPosition({0, 0, 9});
             (void)c.sibling->localToWorldMatrix();
             c.mid->SetLocalPosition({0, 3, 0});
         }},
        {"the middle is set to a -0 where it had a +0 (not the same bits)",
         [](Chain& c) {
             // -0.0f == 0.0f is true, so a check by value would take this for no change. The
             // version has to move on all the same.
             c.mid->SetLocalPosition({-0.0f, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new chain for each case, so that no write builds on the one before.
        Chain chain;
        // Matrices made and cached before the write.
        ASSERT_TRUE(SameBits(chain.leaf->localToWorldMatrix(), Fresh(*chain.leaf)));
        ASSERT_TRUE(SameBits(chain.mid->worldToLocalMatrix(), glm::inverse(Fresh(*chain.mid))));
        // Taken after the reads that fill the caches, so the difference checked below comes from
        // the write and not from those reads.
        const uint64_t before = chain.leaf->changeVersion();
        c.write(chain);
        EXPECT_NE(chain.leaf->changeVersion(), before);
        // The leaf is read before its parent, so it has to bring the matrices above it up to date
        // by itself.
        EXPECT_TRUE(SameBits(chain.leaf->localToWorldMatrix(), Fresh(*chain.leaf)));
        EXPECT_TRUE(SameBits(chain.sibling->localToWorldMatrix(), Fresh(*chain.sibling)));
        EXPECT_TRUE(SameBits(chain.mid->localToWorldMatrix(), Fresh(*chain.mid)));
        // The kept inverse follows too: a child placed in world space lands where it is put.
        EXPECT_TRUE(SameBits(chain.mid->worldToLocalMatrix(), glm::inverse(Fresh(*chain.mid))));
        chain.leaf->SetPosition({2, -1, 7});
        // The expected local position is the world point taken through the inverse of the parent's
        // world matrix. The fourth component is 1 so that the translation counts.
        EXPECT_TRUE(SameBits(chain.leaf->localPosition(),
                             glm::vec3(glm::inverse(Fresh(*chain.mid)) * glm::vec4(2, -1, 7, 1))));
    }
}

// One chain serves all four writes, each of which repeats a value that the Chain constructor set
// or left in place. `world` therefore stays the right answer throughout, while the version has to
// grow at each write.
TEST(Transform, SettingTheSameBitsIsStillAWriteButKeepsTheMatrices) {
    Chain chain;
    const glm::mat4 world = chain.leaf->localToWorldMatrix();
    for (const auto& write : std::vector<std::function<void()>>{
             [&] {
                 chain.mid->SetLocalEulerAngles({0, 30, 0});
             },
             [&] {
                 chain.root->SetLocalPosition({1, 2, 3});
             },
             [&] {
                 chain.leaf->SetLocalScale({0.2f, 1, 0.3f});
             },
             [&] {
                 // The constructor never turns the root, so the identity quaternion repeats the
                 // rotation it already has.
                 chain.root->SetLocalPositionAndRotation({1, 2, 3}, glm::quat(1, 0, 0, 0));
             }}) {
        const uint64_t before = chain.leaf->changeVersion();
        write();
        EXPECT_GT(chain.leaf->changeVersion(), before) << "physics must still see the write";
        EXPECT_TRUE(SameBits(chain.leaf->localToWorldMatrix(), world));
    }
}

TEST(Transform, RotationsAreStoredExactlyAsNormalisedByGlm) {
    eng::Engine engine;
    eng::Transform& t = engine.CreateGameObject("t")->transform();
    // glm::quat takes w first. The list has a quaternion of length 2, one whose length is 1 up to
    // rounding, and the all-zero one, for which glm::normalize gives the identity instead of
    // dividing by zero.
    for (const glm::quat& q : {glm::quat(1, 0, 0, 0), glm::quat(2, 0, 0, 0), glm::quat(0.6f, 0.8f, 0, 0),
                               glm::angleAxis(glm::radians(28.0f), glm::vec3(1, 0, 0)),
                               glm::quat(0.3f, -0.2f, 0.9f, 0.1f), glm::quat(0, 0, 0, 0)}) {
        t.SetLocalRotation(q);
        EXPECT_TRUE(SameBits(t.localRotation(), glm::normalize(q)))
            << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

TEST(Transform, EulerAnglesGiveGlmsOwnRotationToTheBit) {
    // One angle is a walker's limb; all three, the product qy * qx * qz.
    eng::Engine engine;
    eng::Transform& t = engine.CreateGameObject("t")->transform();
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    for (const glm::vec3& e : {glm::vec3(28, 0, 0), glm::vec3(-28, 0, 0), glm::vec3(0, -24, 0),
                               glm::vec3(0, 0, 3), glm::vec3(-150, 0, 0), glm::vec3(0.001f, 0, 0),
                               glm::vec3(0, 0, -359.5f), glm::vec3(10, 20, 30), glm::vec3(-5, 40, -60)}) {
        const glm::vec3 r = glm::radians(e);
        // With one angle the factor stands alone, because multiplying by identity turns can change
        // bits. For -28 degrees about x, the y and z parts are 0 * sin(-14 degrees) = -0, and the
        // +0 terms of a product would turn them into +0.
        glm::quat expected(1, 0, 0, 0);
        if (e.x != 0 && e.y == 0 && e.z == 0) {
            expected = glm::angleAxis(r.x, x);
        } else if (e.y != 0 && e.x == 0 && e.z == 0) {
            expected = glm::angleAxis(r.y, y);
        } else if (e.z != 0 && e.x == 0 && e.y == 0) {
            expected = glm::angleAxis(r.z, z);
        } else {
            // The rightmost factor acts first: the turn about z, then x, then y.
            expected = glm::angleAxis(r.y, y) * glm::angleAxis(r.x, x) * glm::angleAxis(r.z, z);
        }
        t.SetLocalEulerAngles(e);
        EXPECT_TRUE(SameBits(t.localRotation(), glm::normalize(expected))) << e.x << " " << e.y << " " << e.z;
        // EulerToQuat has to match the product before normalising, while the stored rotation above
        // matches it after. The two can differ in the last bits.
        EXPECT_TRUE(SameBits(eng::EulerToQuat(e), expected)) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Transform, QuaternionStepsWrittenOutAreGlmsToTheBit) {
    const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Both zeros are here because the sign of the angle carries over to the zero parts of the
    // quaternion. 1000 radians is many full turns, and the angle must not be reduced in a way that
    // changes the bits.
    for (float angle : {0.0f, -0.0f, 0.4886922f, -0.4886922f, 3.1415927f, -2.6179938f, 1e-6f, 1000.0f}) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(
                SameBits(eng::quatsteps::AngleAboutAxis(angle, axis), glm::angleAxis(angle, axes[axis])))
                << angle << " about axis " << axis;
        }
    }
    // The last two are not unit: their squared lengths are 0.84 and 5.09. Rotate must therefore
    // repeat glm's own arithmetic, not a formula that agrees with it for unit quaternions alone.
    const glm::quat turns[] = {glm::quat(1, 0, 0, 0),
                               glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, -0.4f))),
                               glm::quat(-0.3f, 0.5f, -0.7f, 0.1f), glm::quat(2, 0.3f, 0, -1)};
    const glm::vec3 points[] = {{0, 1.2f, 0}, {-3.5f, 0.25f, 7}, {1e4f, -2e-3f, 0.5f}};
    for (const glm::quat& q : turns) {
        for (const glm::vec3& v : points) {
            EXPECT_TRUE(SameBits(eng::quatsteps::Rotate(q, v), q * v)) << q.w << " " << q.x << " " << v.x;
        }
    }
}

// The world matrix is built from written-out steps: they must be glm's, zeros' signs included
// (a negative zero in a position or a scale, a turn with negative parts).
TEST(Transform, MatrixStepsWrittenOutAreGlmsToTheBit) {
    const glm::vec3 positions[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {3.25f, -1.5f, 1e5f}, {-2e-7f, 40, -0.0f}};
    const glm::quat turns[] = {glm::quat(1, 0, 0, 0), glm::quat(1, -0.0f, 0, -0.0f),
                               glm::angleAxis(2.1f, glm::normalize(glm::vec3(-0.3f, 1, 0.6f))),
                               glm::quat(-0.5f, 0.5f, -0.5f, 0.5f)};
    const glm::vec3 scales[] = {{1, 1, 1}, {-0.0f, 1, 2}, {0.5f, -3, 1e-3f}, {-1, -1, -1}};
    for (const glm::vec3& p : positions) {
        for (const glm::quat& q : turns) {
            for (const glm::vec3& s : scales) {
                const glm::mat4 expected =
                    glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
                const glm::mat4 local = eng::matrixsteps::TranslateRotateScale(p, q, s);
                EXPECT_TRUE(SameBits(local, expected)) << p.x << " " << q.w << " " << s.x;
                // The parent is one of the tested matrices with a further turn, so both operands
                // have 0, 0, 0, 1 as their bottom row. Multiply is compared here for such affine
                // matrices and for no others.
                const glm::mat4 parent = expected * glm::mat4_cast(glm::quat(0.6f, -0.0f, 0.8f, 0));
                EXPECT_TRUE(SameBits(eng::matrixsteps::Multiply(parent, local), parent * local));
            }
        }
    }
}

} // namespace
