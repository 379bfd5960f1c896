// The query shortcuts: Physics::CheckSphere and CheckBox, the yes/no forms of OverlapSphere and
// OverlapBox; RaycastColliders, several RaycastAll rays in one walk, and RaycastAny, its yes/no
// form. Each must answer exactly what the long form would, whatever shortcut it takes.
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

using eng::BoxCollider;
using eng::Collider;
using eng::GameObject;
using eng::Physics;
using eng::QueryTriggers;
using glm::quat;
using glm::vec3;

// Shared ground for the query tests. A test places its objects, runs engine.Frame and only then
// asks the static Physics calls, which take no world argument; the tests touch the world member
// just to look up layers. Members are destroyed in reverse order of declaration, so the world goes
// before the engine.
class PhysicsCheckTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::PhysicsWorld world;

    void SetUp() override {
        // Two layer names and an empty ignore list are enough here: the tests find "Props" by name
        // through NameToLayer and GetMask, so no layer number is written into them.
        world.SetLayers(eng::PhysicsLayers::LoadFromJson(
            nlohmann::json::parse(R"({"layers": ["Default", "Props"], "ignore": []})"), "test_layers.json"));
    }

    // The size is the full edge length, while CheckBox and OverlapBox take half extents: a box of
    // size 1 at the origin spans -0.5 to 0.5. With body set, a kinematic Rigidbody is added before
    // the collider; without it the object has a collider alone.
    GameObject* Box(const std::string& name, const vec3& position, const vec3& size, bool body) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        if (body) {
            go->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        }
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
};

// Asks hand-placed questions whose answers can be worked out on paper. The two spheres beside the
// crate, for instance, have a radius of 0.5: from x = 0.9 one reaches 0.4, inside the face at 0.5,
// and from x = 1.2 the other reaches only 0.7.
TEST_F(PhysicsCheckTest, AnswersHitMissLayerTriggerAndFamilyCases) {
    GameObject* crate = Box("crate", vec3(0, 0, 0), vec3(1), true);
    GameObject* wall = Box("wall", vec3(4, 0, 0), vec3(1, 2, 4), false);
    // The wall's near face is at x = 3.5. The probe box at x = 3 with a half extent of 0.6 spans
    // 2.4 to 3.6, so it meets the wall and not the crate, and the layer mask alone decides between
    // the two wall rows.
    wall->SetLayer(world.layers().NameToLayer("Props"));
    GameObject* sensor = Box("sensor", vec3(0, 4, 0), vec3(1), false);
    // The row that expects a hit here leaves the mask and trigger arguments at their defaults, so
    // it also pins down that CheckSphere reports triggers unless told to ignore them.
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    // A cab with a trailer hanging below it, as the cars are built.
    GameObject* cab = Box("cab", vec3(0, 0, 8), vec3(1), true);
    // The trailer spans z = 6.3 to 7.3 and the cab 7.5 to 8.5, so they don't touch each other. The
    // probe box at 7.4 with a half length of 1.2 covers 6.2 to 8.6 and meets both.
    GameObject* trailer = Box("trailer", vec3(0, 0, 6.8f), vec3(1), true);
    trailer->transform().SetParent(&cab->transform(), true);
    engine.Frame(0.02f);

    const uint32_t all = Physics::kAllLayers;
    const uint32_t defaultOnly = Physics::GetMask({"Default"});
    // Each check is stored as a callable and runs only in the loop below, after the frame. The
    // lambdas capture by reference, so the objects and masks above must outlive the table.
    struct Case {
        const char* name;
        std::function<bool()> check;
        bool expected;
    };
    // The last row gives a radius of -1 at the crate's own centre, where any proper sphere would
    // hit; the expected answer is still no.
    const Case cases[] = {
        {"sphere on the crate", [&] { return Physics::CheckSphere(vec3(0.9f, 0, 0), 0.5f); }, true},
        {"sphere beside the crate", [&] { return Physics::CheckSphere(vec3(1.2f, 0, 0), 0.5f); }, false},
        {"sphere inside the crate", [&] { return Physics::CheckSphere(vec3(0.1f, 0, 0), 0.1f); }, true},
        {"box on the wall's layer",
         [&] { return Physics::CheckBox(vec3(3, 0, 0), vec3(0.6f), quat(1, 0, 0, 0), all); }, true},
        {"the wall's layer left out",
         [&] { return Physics::CheckBox(vec3(3, 0, 0), vec3(0.6f), quat(1, 0, 0, 0), defaultOnly); }, false},
        {"a turned box reaching the crate's corner",
         [&] {
             // The corner at (0.5, 0.5) is about 0.566 from the box's centre. Turned by -45
             // degrees, the box's long half extent of 0.6 points along the diagonal and just
             // reaches it.
             return Physics::CheckBox(vec3(0.9f, 0.9f, 0), vec3(0.1f, 0.6f, 0.1f),
                                      glm::angleAxis(glm::radians(-45.0f), vec3(0, 0, 1)));
         },
         true},
        {"the same box turned away from it",
         [&] {
             // At +45 degrees the long side lies across the diagonal, so only the half extent of
             // 0.1 points at the corner 0.566 away.
             return Physics::CheckBox(vec3(0.9f, 0.9f, 0), vec3(0.1f, 0.6f, 0.1f),
                                      glm::angleAxis(glm::radians(45.0f), vec3(0, 0, 1)));
         },
         false},
        {"a trigger with triggers reported", [&] { return Physics::CheckSphere(vec3(0, 4, 0), 0.2f); }, true},
        {"a trigger with triggers ignored",
         [&] { return Physics::CheckSphere(vec3(0, 4, 0), 0.2f, all, QueryTriggers::Ignore); }, false},
        {"the cab looking at itself and its trailer",
         [&] {
             // Excluding the cab must drop its child too, or the trailer would make this true.
             return Physics::CheckBox(vec3(0, 0, 7.4f), vec3(0.3f, 0.3f, 1.2f), quat(1, 0, 0, 0), all,
                                      QueryTriggers::Ignore, &cab->transform());
         },
         false},
        {"the trailer looking at the cab it hangs from",
         [&] {
             // The exclusion has to work upwards as well: the transform passed is the child, yet
             // the parent's collider must not count.
             return Physics::CheckBox(vec3(0, 0, 7.4f), vec3(0.3f, 0.3f, 1.2f), quat(1, 0, 0, 0), all,
                                      QueryTriggers::Ignore, &trailer->transform());
         },
         false},
        {"someone else looking at both",
         [&] {
             // The same probe with an unrelated object excluded. Its hit shows that the two rows
             // above answer no because of the exclusion and not because the box misses.
             return Physics::CheckBox(vec3(0, 0, 7.4f), vec3(0.3f, 0.3f, 1.2f), quat(1, 0, 0, 0), all,
                                      QueryTriggers::Ignore, &crate->transform());
         },
         true},
        {"a negative radius", [&] { return Physics::CheckSphere(vec3(0), -1.0f); }, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.check(), c.expected) << c.name;
    }
}

// Probes thrown all around boxes (turned, scaled, a compound body with parts of its own), a
// sphere and a capsule, many of them grazing a surface: the yes/no answer must be the list's.
TEST_F(PhysicsCheckTest, AgreesWithTheOverlapListsEverywhere) {
    // Four shapes stand 5 apart, each with its own cloud of random probes. The overlap list serves
    // as the reference, so the test needs no geometry of its own: a check must be true exactly
    // when the matching list is not empty.
    GameObject* slab = Box("slab", vec3(0, 0, 0), vec3(3, 0.4f, 2), false);
    slab->transform().SetRotation(glm::angleAxis(0.4f, glm::normalize(vec3(1, 2, 0.5f))));
    GameObject* truck = Box("truck", vec3(5, 0, 0), vec3(1, 1, 2), true);
    // The bumper has a collider but no Rigidbody of its own, and hangs from the truck, which has
    // one. Its offset and turn are local, so it juts out past the truck's front face at z = 1.
    GameObject* bumper = engine.CreateGameObject("bumper", &truck->transform());
    bumper->transform().SetLocalPosition(vec3(0, -0.3f, 1.2f));
    bumper->transform().SetLocalRotation(glm::angleAxis(0.3f, vec3(0, 1, 0)));
    bumper->AddComponent<BoxCollider>()->SetSize(vec3(1.2f, 0.3f, 0.3f));
    GameObject* ball = engine.CreateGameObject("ball");
    ball->transform().SetPosition(vec3(0, 0, 5));
    ball->AddComponent<eng::SphereCollider>()->SetRadius(0.7f);
    GameObject* pill = engine.CreateGameObject("pill");
    pill->transform().SetPosition(vec3(5, 0, 5));
    pill->AddComponent<eng::CapsuleCollider>();
    engine.Frame(0.02f);

    // The fixed seed gives a build the same probes on each run. The order in which the arguments
    // of vec3(...) draw their numbers is up to the compiler, so other toolchains may see other
    // probes; that is why the test asserts agreement and rough counts, not particular results.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const vec3 centres[] = {vec3(0, 0, 0), vec3(5, 0, 0), vec3(0, 0, 5), vec3(5, 0, 5)};
    int hits = 0, misses = 0;
    for (int i = 0; i < 4000; ++i) {
        const vec3 around = centres[i % 4];
        const vec3 centre = around + vec3(unit(rng), unit(rng), unit(rng)) * 2.2f;
        // The floor of 0.05 keeps every side from shrinking to nothing; half extents run from 0.05
        // to 0.85.
        const vec3 half = vec3(0.05f) + glm::abs(vec3(unit(rng), unit(rng), unit(rng))) * 0.8f;
        // The first quat argument is w. The small extra w gives a draw of four zeros a length,
        // since normalising a zero quaternion would yield NaN.
        const quat turn =
            glm::normalize(quat(unit(rng), unit(rng), unit(rng), unit(rng)) + quat(0.01f, 0, 0, 0));
        const float radius = 0.05f + std::abs(unit(rng)) * 0.9f;
        // 7 and 4 share no factor, so the exclusion comes round to every centre in turn. It falls
        // on the truck's own probes at i = 21, 49 and so on, every 28th.
        const eng::Transform* except = i % 7 == 0 ? &truck->transform() : nullptr;

        const bool box =
            Physics::CheckBox(centre, half, turn, Physics::kAllLayers, QueryTriggers::Ignore, except);
        EXPECT_EQ(box,
                  !Physics::OverlapBox(centre, half, turn, Physics::kAllLayers, QueryTriggers::Ignore, except)
                       .empty())
            << "box " << i;
        const bool sphere = Physics::CheckSphere(centre, radius);
        EXPECT_EQ(sphere, !Physics::OverlapSphere(centre, radius).empty()) << "sphere " << i;
        (box ? hits : misses) += 1;
        (sphere ? hits : misses) += 1;
    }
    // Both answers are common, so neither side of the shortcut goes untested.
    EXPECT_GT(hits, 1000);
    // Each pass adds two answers, 8000 in all, so each side must hold more than an eighth of them.
    EXPECT_GT(misses, 1000);
}

// The expected lists are in order of instance ID, not of distance, and name a collider once
// however many rays meet it. RaycastAny is put to the same rows and must be true exactly when the
// list is not empty.
TEST_F(PhysicsCheckTest, RaycastCollidersReportsEachColliderAnyRayHitsOnce) {
    GameObject* near = Box("near", vec3(0, 0, 3), vec3(1), false);
    GameObject* far = Box("far", vec3(0, 0, 6), vec3(1), true);
    GameObject* side = Box("side", vec3(2, 0, 3), vec3(1), false);
    side->SetLayer(world.layers().NameToLayer("Props"));
    GameObject* sensor = Box("sensor", vec3(-2, 0, 3), vec3(1), false);
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    engine.Frame(0.02f);
    Collider* nearC = near->GetComponent<Collider>();
    Collider* farC = far->GetComponent<Collider>();
    Collider* sideC = side->GetComponent<Collider>();
    Collider* sensorC = sensor->GetComponent<Collider>();
    const eng::Ray ahead{vec3(0), vec3(0, 0, 1), 10.0f};
    // The ray stops at z = 2, short of the near box's face at 2.5.
    const eng::Ray short_{vec3(0), vec3(0, 0, 1), 2.0f};
    const eng::Ray right{vec3(2, 0, 0), vec3(0, 0, 2), 10.0f}; // not a unit direction
    const eng::Ray left{vec3(-2, 0, 0), vec3(0, 0, 1), 10.0f};
    const eng::Ray none{vec3(0), vec3(0), 10.0f}; // no direction: no ray
    struct Case {
        const char* name;
        std::vector<eng::Ray> rays;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<Collider*> expected;
    };
    const uint32_t all = Physics::kAllLayers;
    const Case cases[] = {
        {"one ray through two boxes", {ahead}, all, QueryTriggers::Ignore, {nearC, farC}},
        {"a ray ending before the first", {short_}, all, QueryTriggers::Ignore, {}},
        {"rays sharing a box report it once",
         {ahead, ahead, right},
         all,
         QueryTriggers::Ignore,
         {nearC, farC, sideC}},
        {"the side box's layer left out",
         {ahead, right},
         Physics::GetMask({"Default"}),
         QueryTriggers::Ignore,
         {nearC, farC}},
        {"a trigger reported", {left}, all, QueryTriggers::Collide, {sensorC}},
        {"a trigger ignored", {left}, all, QueryTriggers::Ignore, {}},
        {"a ray without direction", {none}, all, QueryTriggers::Collide, {}},
        {"no rays", {}, all, QueryTriggers::Collide, {}},
    };
    // The stale entry would show up in the first row if the call appended. The vector is then
    // reused, so the second row, which expects nothing, also fails if the first row's two hits
    // survive.
    std::vector<Collider*> hits{sensorC}; // cleared first
    for (const Case& c : cases) {
        Physics::RaycastColliders(c.rays, hits, c.mask, c.triggers);
        EXPECT_EQ(hits, c.expected) << c.name;
        EXPECT_EQ(Physics::RaycastAny(c.rays, c.mask, c.triggers), !c.expected.empty()) << c.name;
    }

    // Fans of rays from one eye over a spot, as the camera looks at the hole, against the
    // rays cast one by one; more than one packet's worth of rays as well.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hitCount = 0;
    for (int fan = 0; fan < 300; ++fan) {
        const vec3 eye = vec3(unit(rng) * 4, 3 + unit(rng) * 2, -4 + unit(rng));
        const vec3 spot = vec3(unit(rng) * 3, unit(rng), 4 + unit(rng) * 2);
        std::vector<eng::Ray> rays;
        std::vector<Collider*> expected;
        // Fans hold 1 to 11 rays, the count rising by one with each fan and starting over after
        // eleven.
        for (int r = 0; r < 1 + fan % 11; ++r) {
            const vec3 target = spot + vec3(unit(rng), unit(rng), unit(rng)) * 1.5f;
            // The direction is left at its full length and the distance passed separately; the
            // single casts below get the same pair, so both forms face the same unnormalised
            // input.
            rays.push_back({eye, target - eye, glm::length(target - eye)});
            for (const eng::RaycastHit& h : Physics::RaycastAll(eye, target - eye, glm::length(target - eye),
                                                                all, QueryTriggers::Collide)) {
                expected.push_back(h.collider);
            }
        }
        // One collider may be hit by several rays of a fan. std::unique drops only neighbouring
        // repeats, so the sort must come first; sorting by instance ID also gives the order
        // RaycastColliders reports in, which lets the vectors be compared directly.
        std::sort(expected.begin(), expected.end(), [](const Collider* a, const Collider* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        Physics::RaycastColliders(rays, hits, all, QueryTriggers::Collide);
        EXPECT_EQ(hits, expected) << "fan " << fan;
        EXPECT_EQ(Physics::RaycastAny(rays, all, QueryTriggers::Collide), !expected.empty()) << "fan " << fan;
        hitCount += static_cast<int>(hits.size());
    }
    // Two empty lists agree as well, so this makes sure that the fans really hit things.
    EXPECT_GT(hitCount, 100);
}

// Capsules (the walkers' shape) upright on a body with its centre raised, lying along x and
// turned, along z and scaled: spheres and boxes all around them, most of them a few millimetres
// to a few centimetres from the surface or into it, must get the lists' answer.
TEST_F(PhysicsCheckTest, CapsulesAgreeWithTheOverlapListsAtTheirSurface) {
    // The settings given to the collider, in its local space. The direction is an axis index: 0
    // for x, 1 for y, 2 for z.
    struct Pill {
        vec3 position;
        int direction;
        float radius, height;
        quat turn;
        vec3 scale;
        bool body;
    };
    const Pill pills[] = {
        {vec3(0, 0, 0), 1, 0.25f, 1.7f, quat(1, 0, 0, 0), vec3(1), true},
        {vec3(6, 0, 0), 0, 0.4f, 2.0f, glm::angleAxis(0.7f, glm::normalize(vec3(1, 1, 0))), vec3(1), false},
        {vec3(0, 0, 6), 2, 0.3f, 1.2f, glm::angleAxis(-0.4f, vec3(0, 1, 0)), vec3(1.5f, 1.5f, 2.0f), false},
    };
    // The same capsule in world space, worked out by the test: a segment reaching halfSegment to
    // both sides of the centre along a unit axis, with the radius around it. It only aims the
    // probes; the expected answers still come from the overlap lists.
    struct Placed {
        vec3 centre, axis;
        float halfSegment, radius;
    };
    std::vector<Placed> placed;
    for (const Pill& p : pills) {
        GameObject* go = engine.CreateGameObject("pill");
        go->transform().SetPosition(p.position);
        go->transform().SetRotation(p.turn);
        go->transform().SetLocalScale(p.scale);
        if (p.body) {
            go->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        }
        auto* capsule = go->AddComponent<eng::CapsuleCollider>();
        capsule->SetDirection(p.direction);
        capsule->SetRadius(p.radius);
        capsule->SetHeight(p.height);
        // Only the upright capsule is raised, by half its height: at 1.7 tall its centre sits at
        // 0.85 and its lower end at the object's origin.
        const vec3 lift = p.direction == 1 ? vec3(0, 0.5f * p.height, 0) : vec3(0);
        capsule->SetCenter(lift);
        vec3 along(0);
        along[p.direction] = 1;
        // As the collider scales: the radius by the larger of the two other axes.
        const float across = std::max(p.scale[(p.direction + 1) % 3], p.scale[(p.direction + 2) % 3]);
        const float radius = p.radius * across;
        // For the third pill the radius is 0.3 * 1.5 = 0.45 and half the scaled height 0.5 * 1.2 *
        // 2 = 1.2, which leaves a half segment of 0.75. The clamp covers a capsule no taller than
        // it is wide, which is a plain sphere.
        const float half = std::max(0.0f, 0.5f * p.height * p.scale[p.direction] - radius);
        // The lift goes through the transform in its usual order: scaled, then turned, then moved.
        placed.push_back({p.position + p.turn * (lift * p.scale), p.turn * along, half, radius});
    }
    engine.Frame(0.02f);

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 6000; ++i) {
        const Placed& p = placed[i % placed.size()];
        // A point on the capsule's surface, then off it along the normal by -3 cm to +12 cm.
        const vec3 onSegment = p.centre + p.axis * (unit(rng) * p.halfSegment * 1.2f);
        // The small x offset keeps a draw of three zeros from being normalised. The direction is
        // free rather than square to the axis, so a slanted one can bring the probe nearer to the
        // capsule than the offset below says.
        vec3 out = glm::normalize(vec3(unit(rng), unit(rng), unit(rng)) + vec3(0.001f, 0, 0));
        const float off = -0.03f + std::abs(unit(rng)) * 0.15f;
        const float radius = 0.05f + std::abs(unit(rng)) * 0.8f;
        // With a capsule radius of 0.25, a probe radius of 0.05 and an offset of -0.03, the centre
        // lies 0.27 from the chosen point and the two overlap by 3 cm.
        const vec3 centre = onSegment + out * (p.radius + radius + off);
        const bool sphere = Physics::CheckSphere(centre, radius);
        EXPECT_EQ(sphere, !Physics::OverlapSphere(centre, radius).empty()) << "sphere " << i;
        const vec3 half = vec3(0.05f) + glm::abs(vec3(unit(rng), unit(rng), unit(rng))) * 0.5f;
        const quat turn =
            glm::normalize(quat(unit(rng), unit(rng), unit(rng), unit(rng)) + quat(0.01f, 0, 0, 0));
        // Only half.x enters the distance although the box is turned at random, so its corners may
        // reach well into the capsule or its flat side stay clear. The gap is rougher here than
        // for the sphere.
        const vec3 boxCentre = onSegment + out * (p.radius + half.x + off);
        const bool box = Physics::CheckBox(boxCentre, half, turn);
        EXPECT_EQ(box, !Physics::OverlapBox(boxCentre, half, turn).empty()) << "box " << i;
        (sphere ? hits : misses) += 1;
        (box ? hits : misses) += 1;
    }
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
}

// A town's worth of objects, so that the broadphase's trees are deep and both of them (the
// resting objects' and the moving ones') hold many: turned and scaled boxes on two layers,
// triggers, and bodies that were moved the frame before. Boxes, spheres and fans of rays of
// every size, with walls and floors met at axis-parallel rays, against the long forms.
TEST_F(PhysicsCheckTest, AgreesWithTheLongFormsInACrowdedWorld) {
    // Lays out a 12 by 12 grid of blocks 2 apart, adds 30 moving bodies above it, then compares
    // the short and long forms with masks, trigger modes and exclusions mixed.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const int props = world.layers().NameToLayer("Props");
    for (int x = 0; x < 12; ++x) {
        for (int z = 0; z < 12; ++z) {
            const vec3 size = vec3(0.3f) + glm::abs(vec3(unit(rng), unit(rng), unit(rng))) * 1.6f;
            GameObject* go = Box("block", vec3(x * 2.0f, unit(rng) * 0.5f, z * 2.0f), size, false);
            if ((x + z) % 3 == 0) {
                go->transform().SetRotation(glm::angleAxis(unit(rng) * 3.0f, vec3(0, 1, 0)));
            }
            // The product leaves 1 only when x and z are both 1 or both 3 modulo 4, which puts 18
            // of the 144 blocks on Props.
            if ((x * z) % 4 == 1) {
                go->SetLayer(props);
            }
            // This picks 14 blocks. Some are on Props too, such as x = 1, z = 5, so the mask and
            // the trigger mode also have to work together on one collider.
            if ((x + 2 * z) % 11 == 0) {
                go->GetComponent<Collider>()->SetIsTrigger(true);
            }
        }
    }
    std::vector<GameObject*> movers;
    for (int i = 0; i < 30; ++i) {
        movers.push_back(
            Box("mover", vec3(unit(rng) * 12 + 11, 1.5f, unit(rng) * 12 + 11), vec3(0.8f), true));
    }
    // Each target is taken from the position reached so far, so the bodies wander by up to 0.3 per
    // axis and frame in x and z and stay at their height. The move is asked for before the frame
    // whose physics step carries it out.
    for (int frame = 0; frame < 8; ++frame) {
        for (GameObject* m : movers) {
            m->GetComponent<eng::Rigidbody>()->MovePosition(m->transform().position() +
                                                            vec3(unit(rng), 0, unit(rng)) * 0.3f);
        }
        engine.Frame(0.02f);
    }

    const uint32_t masks[] = {Physics::kAllLayers, Physics::GetMask({"Default"}),
                              Physics::GetMask({"Props"})};
    int hits = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        const vec3 centre = vec3(unit(rng) * 13 + 11, unit(rng) * 2, unit(rng) * 13 + 11);
        // Every fifth probe may reach half extents of about 4, enough to cover several blocks at
        // once; the rest stay below 0.75.
        const vec3 half =
            vec3(0.05f) + glm::abs(vec3(unit(rng), unit(rng), unit(rng))) * (i % 5 == 0 ? 4.0f : 0.7f);
        const quat turn =
            glm::normalize(quat(unit(rng), unit(rng), unit(rng), unit(rng)) + quat(0.01f, 0, 0, 0));
        const float radius = 0.05f + std::abs(unit(rng)) * (i % 5 == 0 ? 4.0f : 0.7f);
        const uint32_t mask = masks[i % 3];
        const QueryTriggers triggers = i % 2 == 0 ? QueryTriggers::Ignore : QueryTriggers::Collide;
        // A multiple of 4 is even, so an exclusion always comes with triggers ignored, while the
        // masks still cycle through all three.
        const eng::Transform* except = i % 4 == 0 ? &movers[i % movers.size()]->transform() : nullptr;
        const bool box = Physics::CheckBox(centre, half, turn, mask, triggers, except);
        EXPECT_EQ(box, !Physics::OverlapBox(centre, half, turn, mask, triggers, except).empty())
            << "box " << i;
        const bool sphere = Physics::CheckSphere(centre, radius, mask, triggers);
        EXPECT_EQ(sphere, !Physics::OverlapSphere(centre, radius, mask, triggers).empty()) << "sphere " << i;
        (box ? hits : misses) += 1;
        (sphere ? hits : misses) += 1;
    }
    EXPECT_GT(hits, 1500);
    EXPECT_GT(misses, 1500);

    // The last direction is a diagonal of length √2, so the mix includes a ray that is neither
    // axis-parallel nor of unit length.
    const vec3 axes[] = {vec3(1, 0, 0), vec3(0, 0, -1), vec3(0, -1, 0), vec3(1, 0, 1)};
    std::vector<Collider*> found;
    int hitCount = 0;
    for (int fan = 0; fan < 400; ++fan) {
        const vec3 eye = vec3(unit(rng) * 14 + 11, 1 + std::abs(unit(rng)) * 8, unit(rng) * 14 + 11);
        const vec3 spot = vec3(unit(rng) * 12 + 11, unit(rng), unit(rng) * 12 + 11);
        const uint32_t mask = masks[fan % 3];
        const QueryTriggers triggers = fan % 2 == 0 ? QueryTriggers::Ignore : QueryTriggers::Collide;
        std::vector<eng::Ray> rays;
        std::vector<Collider*> expected;
        for (int r = 0; r < 1 + fan % 13; ++r) {
            eng::Ray ray;
            if (fan % 4 == 3) { // along the rows, through the town
                // The height is drawn anew for each ray, within 0.8 of the ground plane, because
                // the eye is at least 1 up and level rays from there would pass over most of the
                // blocks. The x and z of the eye are shared by the whole fan.
                ray = {vec3(eye.x, unit(rng) * 0.8f, eye.z), axes[r % 4], 4.0f + std::abs(unit(rng)) * 30.0f};
            } else {
                const vec3 target = spot + vec3(unit(rng), unit(rng), unit(rng)) * 3.0f;
                ray = {eye, target - eye, glm::length(target - eye)};
            }
            rays.push_back(ray);
            // The reference casts must use the fan's own mask and trigger mode, or the lists would
            // differ for reasons that have nothing to do with the shortcut.
            for (const eng::RaycastHit& h :
                 Physics::RaycastAll(ray.origin, ray.direction, ray.maxDistance, mask, triggers)) {
                expected.push_back(h.collider);
            }
        }
        std::sort(expected.begin(), expected.end(), [](const Collider* a, const Collider* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        Physics::RaycastColliders(rays, found, mask, triggers);
        EXPECT_EQ(found, expected) << "fan " << fan;
        EXPECT_EQ(Physics::RaycastAny(rays, mask, triggers), !expected.empty()) << "fan " << fan;
        hitCount += static_cast<int>(found.size());
    }
    // Over 400 fans this asks for more than one collider per fan on average.
    EXPECT_GT(hitCount, 400);
}

} // namespace
