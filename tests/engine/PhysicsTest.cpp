#include "engine/physics/Physics.h"

#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::BoxCollider;
using eng::Collider;
using eng::Engine;
using eng::GameObject;
using eng::Physics;
using eng::PhysicsLayers;
using eng::PhysicsWorld;
using eng::Rigidbody;
using glm::vec3;

// One frame of this length is taken to be one physics step: a single frame of free fall is
// expected to give a velocity of kG * kDt.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

// Records trigger callbacks as "self enter other".
class TriggerSpy : public eng::Behaviour {
public:
    // Not owned. It has to be set before the first trigger callback, since Rec() writes through it
    // without a check; Spy() does that.
    std::vector<std::string>* log = nullptr;
    // Optional hook. It runs after the stay line is logged, so a hook that destroys the other
    // object still leaves that line in the log.
    std::function<void(TriggerSpy&, Collider&)> onStay;
    void OnTriggerEnter(Collider& other) override { Rec("enter", other); }
    void OnTriggerStay(Collider& other) override {
        Rec("stay", other);
        if (onStay) {
            onStay(*this, other);
        }
    }
    void OnTriggerExit(Collider& other) override { Rec("exit", other); }

private:
    void Rec(const char* what, Collider& other) {
        log->push_back(gameObject()->name + " " + what + " " + other.gameObject()->name);
    }
};

// A layer's number is its place in the list: Default 0, Ground 1, HoleLayer 2, Props 3, Gone 4.
// Tests below write some of these numbers directly, so reordering the names would break them.
PhysicsLayers TestLayers() {
    return PhysicsLayers::LoadFromJson(nlohmann::json::parse(R"({
        "layers": ["Default", "Ground", "HoleLayer", "Props", "Gone"],
        "ignore": [["HoleLayer", "Ground"], ["Gone", "*"]]
    })"),
                                       "test_layers.json");
}

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld world;
    std::vector<std::string> log;

    void SetUp() override { world.SetLayers(TestLayers()); }

    int Layer(const char* name) const { return world.layers().NameToLayer(name); }

    GameObject* Ground() {
        GameObject* go = engine.CreateGameObject("ground");
        go->SetLayer(Layer("Ground"));
        // The slab is 1 thick and centred at -0.5, which puts its top face at y = 0. A unit box at
        // rest therefore has its centre at 0.5.
        go->transform().SetPosition(vec3(0, -0.5f, 0));
        go->AddComponent<BoxCollider>()->SetSize(vec3(40, 1, 40));
        return go;
    }

    // A unit box; with a Rigidbody unless `body` is false.
    GameObject* Box(const std::string& name, const vec3& position, bool body = true, bool kinematic = false) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        if (body) {
            go->AddComponent<Rigidbody>()->SetIsKinematic(kinematic);
        }
        go->AddComponent<BoxCollider>();
        return go;
    }

    TriggerSpy* Spy(GameObject* go) {
        auto* spy = go->AddComponent<TriggerSpy>();
        spy->log = &log;
        return spy;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(kDt);
        }
    }

    static Rigidbody& Body(GameObject* go) { return *go->GetComponent<Rigidbody>(); }
};

// ---- bodies

TEST_F(PhysicsTest, FallingBoxesComeToRestOnTheGroundAndFallAsleep) {
    Ground();
    GameObject* box = Box("box", vec3(0, 3, 0));
    GameObject* big = Box("big", vec3(5, 3, 0));
    big->transform().SetLocalScale(vec3(2.0f)); // the shape scales with the transform

    // The box falls 2.5 m, which takes sqrt(2 * 2.5 / 9.81) = 0.71 s or about 36 frames; the rest
    // of the 3 s is for settling. The doubled box has a half height of 1 and rests at 1.
    Frames(150);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(big->transform().position().y, 1.0f, 0.02f);
    EXPECT_LT(glm::length(Body(box).velocity()), 0.05f);

    Frames(150);
    EXPECT_TRUE(Body(box).IsSleeping());
    EXPECT_TRUE(Body(big).IsSleeping());
    EXPECT_EQ(world.stats().awakeBodies, 0);
}

TEST_F(PhysicsTest, AColliderWithoutFrictionLetsABoxSlideOnAndOneWithFrictionStopsIt) {
    struct Case {
        float groundFriction;
        float boxFriction;
        bool slides;
    };
    for (const Case c : {Case{0.0f, 0.5f, true}, Case{1.0f, 0.5f, false}, Case{1.0f, 0.0f, true}}) {
        GameObject* ground = Ground();
        ground->GetComponent<BoxCollider>()->SetFriction(c.groundFriction);
        GameObject* box = Box("box", vec3(0, 0.5f, 0));
        box->GetComponent<BoxCollider>()->SetFriction(c.boxFriction);
        Frames(5);
        Body(box).SetVelocity(vec3(4, 0, 0));
        Frames(50); // a second: friction 0.5 stops a box sliding at 4 m/s within it
        EXPECT_EQ(Body(box).velocity().x > 3.5f, c.slides) << c.groundFriction << " " << c.boxFriction;
        engine.Destroy(ground);
        engine.Destroy(box);
        Frames(1);
    }
    EXPECT_THROW(Box("bad", vec3(0))->GetComponent<BoxCollider>()->SetFriction(-1.0f), std::invalid_argument);
}

TEST_F(PhysicsTest, SleepHoldsABodyInTheAirUntilWokenUp) {
    GameObject* box = Box("box", vec3(0, 3, 0));
    Body(box).Sleep();
    Frames(10);
    EXPECT_TRUE(Body(box).IsSleeping());
    EXPECT_FLOAT_EQ(box->transform().position().y, 3.0f);

    Body(box).WakeUp();
    Frames(10);
    EXPECT_FALSE(Body(box).IsSleeping());
    EXPECT_LT(box->transform().position().y, 2.9f);
}

TEST_F(PhysicsTest, TeleportingATransformMovesTheBodyAndKeepsItsVelocity) {
    GameObject* box = Box("box", vec3(0, 10, 0));
    Body(box).SetUseGravity(false);
    Body(box).SetVelocity(vec3(1, 0, 0));
    Frames(1);
    // x is written back as read, 0.02 after one step, so only the height jumps. The second step
    // has to add another 0.02 to x, which shows that the teleport neither cleared the velocity nor
    // cost a step of motion.
    box->transform().SetPosition(vec3(box->transform().position().x, 20, 0));
    Frames(1);
    EXPECT_NEAR(box->transform().position().x, 2 * kDt, 1e-4f);
    EXPECT_NEAR(box->transform().position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(Body(box).velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, MaxDepenetrationVelocityLimitsHowFastOverlappingBodiesSeparate) {
    struct Case {
        float limit;
        // The ranges do not overlap: a limit of 1 m/s allows 0.02 m in a 0.02 s step plus 1 mm of
        // tolerance, 0.021 in all, while the unlimited case must exceed 0.03.
        float minMove, maxMove; // of each box in one step
    };
    for (const Case& c : {Case{Rigidbody::kNoLimit, 0.03f, 1.0f}, Case{1.0f, 0.0f, 1.0f * kDt + 1e-3f}}) {
        SCOPED_TRACE(c.limit);
        GameObject* a = Box("a", vec3(100, 0, 0));
        GameObject* b = Box("b", vec3(100.5f, 0, 0)); // half a box deep in each other
        for (GameObject* go : {a, b}) {
            Body(go).SetUseGravity(false);
            Body(go).SetMaxDepenetrationVelocity(c.limit);
        }
        Frames(1);
        const float moved = 100.0f - a->transform().position().x;
        EXPECT_GT(moved, c.minMove);
        EXPECT_LE(moved, c.maxMove);
        engine.Destroy(a);
        engine.Destroy(b);
    }
}

TEST_F(PhysicsTest, ChildCollidersMakeOneBodyThatRestsAndIsHitPartByPart) {
    Ground();
    GameObject* cart = Box("cart", vec3(0, 2, 0));
    // The bumper gets no Rigidbody of its own, so its collider becomes part of the cart's body.
    // That is why one body is counted below; the static ground is not one either.
    GameObject* bumper = engine.CreateGameObject("bumper", &cart->transform());
    bumper->transform().SetLocalPosition(vec3(1, 0, 0));
    bumper->AddComponent<BoxCollider>();

    Frames(120);
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(bumper->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(world.stats().bodies, 1);

    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(bumper->transform().position() + vec3(0, 5, 0), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, bumper->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody(), &Body(cart));
}

// Moving a body whose parts are turned against it (a ring of segments, a car's wheels) only
// moves it: its shape is made once, not again at every step that rounding made look different.
TEST_F(PhysicsTest, MovingABodyWithTurnedPartsKeepsItsShape) {
    struct Case {
        const char* name;
        bool isStatic, kinematic;
    };
    for (const Case& c : {Case{"static", true, false}, Case{"kinematic", false, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* ring = engine.CreateGameObject("ring");
        auto* body = ring->AddComponent<Rigidbody>();
        body->SetIsStatic(c.isStatic);
        body->SetIsKinematic(c.kinematic);
        ring->transform().SetLocalScale(vec3(2.4f));
        for (int i = 0; i < 16; ++i) {
            GameObject* part = engine.CreateGameObject("part", &ring->transform());
            part->transform().SetLocalEulerAngles(vec3(0, 22.5f * static_cast<float>(i), 0));
            part->AddComponent<BoxCollider>()->SetCenter(vec3(0, -0.25f, 2.1f));
        }
        Frames(1);
        const int64_t built = world.stats().builds;
        for (int i = 1; i <= 100; ++i) {
            ring->transform().SetPosition(
                vec3(17.0f + 0.037f * static_cast<float>(i), 0, -31.0f + 0.011f * static_cast<float>(i)));
            Frames(1);
        }
        EXPECT_EQ(world.stats().builds, built);
        ring->transform().SetLocalScale(vec3(2.5f)); // a new size is a new shape
        Frames(1);
        EXPECT_EQ(world.stats().builds, built + 1);
        engine.Destroy(ring);
        Frames(1);
    }
}

// Something flying to the grinder has its collider switched off and grows back from nothing:
// without a collider its body has no shape to rescale at every frame of that, and the collider
// switched on again gets the size the object has by then.
TEST_F(PhysicsTest, ABodyWithItsColliderOffIsNotRemadeAsItScalesAndComesBackAtItsNewSize) {
    Ground();
    GameObject* box = Box("box", vec3(0, 3.0f, 0), true, true);
    Frames(1);
    auto* collider = box->GetComponent<Collider>();
    collider->SetEnabled(false);
    Frames(1);
    const int64_t built = world.stats().builds;
    for (int i = 1; i <= 30; ++i) {
        box->transform().SetLocalScale(vec3(0.1f * static_cast<float>(i)));
        Frames(1);
    }
    EXPECT_EQ(world.stats().builds, built);
    collider->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(world.stats().builds, built + 1);
    // Three times its size: a unit box now reaches 1.5 m above its centre, up to y = 4.5.
    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(vec3(0, 10, 0), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, 4.5f, 0.05f);
}

// ---- layers

TEST_F(PhysicsTest, LayerThatIgnoresTheGroundDropsARestingBoxAtTheNextStepKeepingItsVelocity) {
    Ground();
    GameObject* box = Box("box", vec3(0, 0.5f, 0));
    Frames(150); // rests and falls asleep
    const float rest = box->transform().position().y;

    // The box is at rest here, and friction with the ground would slow a sliding box within one
    // step, so an unchanged 2 m/s shows that the contact is gone.
    Body(box).SetVelocity(vec3(2, 0, 0));
    box->SetLayer(Layer("HoleLayer"));
    Frames(1);
    // Free fall without friction: the ground is gone in the very next step.
    EXPECT_NEAR(Body(box).velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(Body(box).velocity().y, -kG * kDt, 1e-3f);
    Frames(10);
    EXPECT_LT(box->transform().position().y, rest - 0.1f);
}

TEST_F(PhysicsTest, LayerSwitchesThatStillCollideWithTheGroundKeepARestingBoxOnIt) {
    struct Case {
        const char* name;
        std::vector<const char*> layers; // set in this order within one frame
    };
    // Props and Default collide with Ground while HoleLayer ignores it. The second case therefore
    // shows that what counts is the layer at the time of the step, not one passed through between
    // steps.
    const Case cases[] = {{"to a layer that collides", {"Props"}},
                          {"away and back before the step", {"HoleLayer", "Default"}},
                          {"away and back across steps", {"Props", "", "Default"}}};
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = Box("box", vec3(0, 0.5f, 0));
        Frames(150);
        const float rest = box->transform().position().y;
        for (const char* name : c.layers) {
            // An empty entry is no layer name: it runs a frame, so that the switches before and
            // after it fall into different steps.
            if (*name) {
                box->SetLayer(Layer(name));
            } else {
                Frames(1);
            }
        }
        // The fresh contact costs a sag of a few millimetres in its first step; a box whose
        // contacts were dropped would free-fall 1.2 cm in two steps and keep going.
        float lowest = rest;
        for (int i = 0; i < 5; ++i) {
            Frames(1);
            lowest = std::min(lowest, box->transform().position().y);
        }
        EXPECT_GT(lowest, rest - 0.005f);
        EXPECT_NEAR(box->transform().position().y, rest, 0.002f);
        engine.Destroy(box);
    }
}

TEST_F(PhysicsTest, CollisionMatrixCanChangeAtRunTime) {
    Ground();
    GameObject* box = Box("box", vec3(0, 0.5f, 0));
    Frames(5);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, Layer("Ground")));
    Physics::IgnoreLayerCollision(0, Layer("Ground"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layer("Ground"), 0));
    Frames(10);
    // Ten free steps drop the box by about 0.216 m, from 0.5 to 0.284. Nine would reach only
    // 0.323, so the change has to take effect in the first step after the call.
    EXPECT_LT(box->transform().position().y, 0.3f);
}

// ---- triggers

class TriggerTest : public PhysicsTest {
protected:
    // Built in SetUp(), so its collider is older than those of the visitors and its side of a pair
    // is reported first.
    GameObject* zone = nullptr;
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = engine.CreateGameObject("zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize(vec3(4));
        box->SetIsTrigger(true);
        Spy(zone);
    }
    // A kinematic visitor: kinematic bodies count for triggers and stay where they are put.
    GameObject* Visitor(const std::string& name, const vec3& position) {
        GameObject* go = Box(name, position, true, true);
        Spy(go);
        return go;
    }
};

TEST_F(TriggerTest, EnterStayExitInTheOrderTheCollidersWereMade) {
    // v2 is made before v1, against the order of the names, so that events sorted by name would
    // not pass for creation order.
    GameObject* v2 = Visitor("v2", vec3(1, 0, 0));
    GameObject* v1 = Visitor("v1", vec3(-1, 0, 0));
    Box("wall", vec3(0, 1, 0), false); // static: no events between two static colliders

    Frames(2);
    v2->transform().SetPosition(vec3(10, 0, 0));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "zone enter v2", "v2 enter zone", "zone enter v1", "v1 enter zone", // step 1
                       "zone stay v2", "v2 stay zone", "zone stay v1", "v1 stay zone",     // step 2
                       "zone exit v2", "v2 exit zone", "zone stay v1", "v1 stay zone",     // step 3
                   }));
    (void)v1;
}

// The hole's triggers grow with it at every frame of its growth: the trigger takes its new
// size where it is, so what stays inside sees no exit, what the grown trigger reaches enters
// once, and what it no longer reaches after shrinking leaves.
TEST_F(TriggerTest, AGrowingTriggerKeepsWhatIsInsideAndMeetsWhatItReaches) {
    Visitor("near", vec3(1, 0, 0));
    Visitor("far", vec3(5, 0, 0)); // reached once the zone's half size (2 x scale) passes 4.5
    Frames(2);
    const int64_t built = world.stats().builds;
    auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    log.clear();
    for (int i = 1; i <= 20; ++i) {
        zone->transform().SetLocalScale(vec3(1.0f + 0.1f * static_cast<float>(i)));
        Frames(1);
    }
    EXPECT_EQ(world.stats().builds, built) << "remade at every change of size";
    EXPECT_EQ(count("zone exit near"), 0);
    EXPECT_EQ(count("zone enter far"), 1);
    EXPECT_EQ(count("zone stay near"), 20);
    log.clear();
    zone->transform().SetLocalScale(vec3(1.0f));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone stay near", "near stay zone", "zone exit far",
                                             "far exit zone"}));
}

TEST_F(TriggerTest, ALayerSwitchEndsThePairAtTheNextStepAndSwitchingBackStartsItAgain) {
    GameObject* v = Visitor("v", vec3(0, 0, 0));
    Frames(1);
    log.clear();
    // Gone ignores every layer, so the pair ends although the two boxes still overlap. The switch
    // itself must log nothing: the next step delivers the exit, to both sides.
    v->SetLayer(Layer("Gone"));
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit v", "v exit zone"}));
    log.clear();
    v->SetLayer(0);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter v", "v enter zone"}));
}

TEST_F(TriggerTest, AColliderLeavingWhileInsideGivesTheOtherSideItsExit) {
    struct Case {
        const char* name;
        std::function<void(Engine&, GameObject*)> leave;
        bool atOnce; // delivered by the leaving itself rather than after the next step
    };
    const Case cases[] = {
        {"deactivated", [](Engine&, GameObject* go) { go->SetActive(false); }, false},
        {"collider disabled",
         [](Engine&, GameObject* go) { go->GetComponent<Collider>()->SetEnabled(false); }, false},
        {"destroyed", [](Engine& e, GameObject* go) { e.Destroy(go); }, true},
    };
    using Log = std::vector<std::string>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in Ref handles because the third case destroys v, and the clean-up at the end of
        // the loop asks for it again.
        eng::Ref<GameObject> v = Visitor("v", vec3(0, 0, 0));
        eng::Ref<GameObject> w = Visitor("w", vec3(1, 0, 0));
        Frames(1);
        log.clear();
        c.leave(engine, v.Get());
        if (c.atOnce) {
            // Only the zone is told. Unlike after a layer switch, the leaving object gets no exit
            // of its own, and the next step must not repeat the zone's.
            EXPECT_EQ(log, Log{"zone exit v"});
            log.clear();
            Frames(1);
            EXPECT_EQ(log, (Log{"zone stay w", "w stay zone"}));
        } else {
            EXPECT_TRUE(log.empty());
            Frames(1);
            EXPECT_EQ(log, (Log{"zone exit v", "zone stay w", "w stay zone"}));
        }
        log.clear();
        Frames(1);
        EXPECT_EQ(log, (Log{"zone stay w", "w stay zone"}));
        engine.Destroy(v.Get());
        engine.Destroy(w.Get());
        log.clear();
    }
}

TEST_F(TriggerTest, AVisitorDestroyedDuringDeliveryGetsNoFurtherCallbacks) {
    GameObject* v = Visitor("v", vec3(0, 0, 0));
    // Hooked on stay, so the first frame, which delivers only the enters, leaves v alive and the
    // destruction falls into the second.
    zone->GetComponent<TriggerSpy>()->onStay = [&](TriggerSpy&, Collider& other) {
        engine.Destroy(other.gameObject());
    };
    Frames(1);
    log.clear();
    Frames(1); // the zone destroys v in its stay; v's own stay is skipped, its exit comes as it goes
    EXPECT_EQ(log, (std::vector<std::string>{"zone stay v", "zone exit v"}));
    log.clear();
    Frames(2);
    EXPECT_TRUE(log.empty());
    (void)v;
}

// Each side's receivers are kept between steps: they must follow components added and removed
// on the way, and a collider moved under another body.
TEST_F(TriggerTest, CallbacksFollowTheComponentsOfTheColliderAndOfItsBody) {
    using Log = std::vector<std::string>;
    GameObject* v = Visitor("v", vec3(0, 0, 0));
    Frames(1);
    log.clear();
    TriggerSpy* late = Spy(zone);
    late->onStay = [&](TriggerSpy&, Collider&) { log.emplace_back("(late)"); };
    Frames(1);
    EXPECT_EQ(log, (Log{"zone stay v", "zone stay v", "(late)", "v stay zone"}));
    log.clear();
    engine.Destroy(late);
    Frames(1);
    EXPECT_EQ(log, (Log{"zone stay v", "v stay zone"}));

    GameObject* a = Box("a", vec3(20, 0, 0), true, true);
    GameObject* b = Box("b", vec3(-20, 0, 0), true, true);
    Spy(a);
    Spy(b);
    GameObject* part = engine.CreateGameObject("part", &a->transform());
    part->transform().SetPosition(vec3(1, 0, 0));
    part->AddComponent<BoxCollider>()->SetSize(vec3(0.5f));
    Spy(part);
    Frames(1);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Log{"zone stay v", "v stay zone", "zone stay part", "part stay zone", "a stay zone"}));
    log.clear();
    part->transform().SetParent(&b->transform()); // stays where it is, now a part of b
    Frames(1);
    EXPECT_EQ(log, (Log{"zone stay v", "v stay zone", "zone stay part", "part stay zone", "b stay zone"}));
    (void)v;
}

// The lists are kept while nothing anywhere changes components: a change made by a callback
// is seen by the very next call of the same delivery, and one on an unrelated object leaves
// the lists as they were.
TEST_F(TriggerTest, AComponentAddedDuringADeliveryIsCalledLaterInTheSameDelivery) {
    using Log = std::vector<std::string>;
    GameObject* v1 = Visitor("v1", vec3(-1, 0, 0));
    GameObject* v2 = Visitor("v2", vec3(1, 0, 0));
    Frames(2);
    bool added = false;
    zone->GetComponent<TriggerSpy>()->onStay = [&](TriggerSpy&, Collider& other) {
        if (other.gameObject() == v1 && !added) {
            added = true;
            Spy(v2)->onStay = [&](TriggerSpy&, Collider&) { log.emplace_back("(new on v2)"); };
        }
    };
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Log{"zone stay v1", "v1 stay zone", "zone stay v2", "v2 stay zone", "v2 stay zone",
                        "(new on v2)"}));
    engine.CreateGameObject("elsewhere")->AddComponent<BoxCollider>();
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Log{"zone stay v1", "v1 stay zone", "zone stay v2", "v2 stay zone", "v2 stay zone",
                        "(new on v2)"}));
}

// A behaviour handling only some of the callbacks: the others reach the defaults, and it still
// gets what it handles, in its place among the object's behaviours.
TEST_F(TriggerTest, ABehaviourHandlingOnlyStaysGetsItsStaysInOrder) {
    struct StayOnly : eng::Behaviour {
        std::vector<std::string>* log = nullptr;
        void OnTriggerStay(Collider& other) override {
            log->push_back("only-stay " + other.gameObject()->name);
        }
    };
    zone->AddComponent<StayOnly>()->log = &log;
    Spy(zone);
    GameObject* v = Visitor("v", vec3(0, 0, 0));
    Frames(3);
    v->transform().SetPosition(vec3(10, 0, 0));
    Frames(2);
    v->transform().SetPosition(vec3(0, 0, 0));
    Frames(2);
    using Log = std::vector<std::string>;
    const Log in{"zone enter v", "zone enter v",
                 "v enter zone"}; // the zone's two spies: StayOnly between them has none
    const Log stay{"zone stay v", "only-stay v", "zone stay v", "v stay zone"};
    const Log out{"zone exit v", "zone exit v", "v exit zone"};
    Log expected;
    for (const Log* part : {&in, &stay, &stay, &out, &in, &stay}) {
        expected.insert(expected.end(), part->begin(), part->end());
    }
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTest, ChildTriggerOfAMovingBodyReportsToBothObjectsAndSurvivesRescaling) {
    GameObject* crate = Box("crate", vec3(103, 0, 0), false); // static: the body is the hole
    Spy(crate);
    GameObject* hole = engine.CreateGameObject("hole");
    hole->transform().SetPosition(vec3(100, 0, 0));
    hole->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Spy(hole);
    // The trigger sits on a child without a Rigidbody, so its events have two receivers, the child
    // itself and the moving parent. Both carry a spy.
    GameObject* mouth = engine.CreateGameObject("mouth", &hole->transform());
    auto* sphere = mouth->AddComponent<eng::SphereCollider>();
    sphere->SetIsTrigger(true);
    Spy(mouth);

    // The sphere has a radius of 0.5 and the crate's near face is at 103 - 0.5 = 102.5, so they
    // touch when the hole reaches 102, at i = 20, the last pass allowed. The loop stops at the
    // first logged event.
    for (int i = 1; i <= 20 && log.empty(); ++i) {
        Body(hole).MovePosition(vec3(100.0f + 0.1f * static_cast<float>(i), 0, 0));
        Frames(1);
    }
    // The crate's collider is older, so its side comes first; the mouth's side reaches the
    // mouth's object and then the object of the body it rides on.
    EXPECT_EQ(log, (std::vector<std::string>{"crate enter mouth", "mouth enter crate", "hole enter crate"}));
    EXPECT_NEAR(hole->transform().position().x, 102.0f, 0.05f);

    log.clear();
    // The radius grows to 0.75, so the sphere reaches 102.75 and goes on overlapping the crate. A
    // rebuild that lost the pair would show up as an exit and a new enter instead of stays.
    mouth->transform().SetLocalScale(vec3(1.5f)); // the trigger is rebuilt; the pair goes on
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"crate stay mouth", "mouth stay crate", "hole stay crate", //
                                             "crate stay mouth", "mouth stay crate", "hole stay crate"}));
}

// ---- queries

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    GameObject* ground = Ground();
    GameObject* box = Box("box", vec3(0, 1, 0), false);
    box->SetLayer(Layer("HoleLayer"));
    GameObject* sensor = engine.CreateGameObject("sensor");
    sensor->transform().SetPosition(vec3(0, 5, 0));
    auto* sphere = sensor->AddComponent<eng::SphereCollider>();
    sphere->SetIsTrigger(true);

    struct Case {
        uint32_t mask;
        eng::QueryTriggers triggers;
        GameObject* expected;
        float distance;
    };
    // Seen from y = 10, the sphere's top is at 5.5, the box's at 1.5 and the ground's at 0, hence
    // 4.5, 8.5 and 10. The last mask leaves out HoleLayer, so the ray passes through the box.
    const Case cases[] = {
        {Physics::kAllLayers, eng::QueryTriggers::Collide, sensor, 4.5f},
        {Physics::kAllLayers, eng::QueryTriggers::Ignore, box, 8.5f},
        {Physics::GetMask({"Default", "Ground"}), eng::QueryTriggers::Ignore, ground, 10.0f},
    };
    for (const Case& c : cases) {
        eng::RaycastHit hit;
        // The direction has length 2, yet distances must come out in world units, not in multiples
        // of the vector.
        ASSERT_TRUE(Physics::Raycast(vec3(0, 10, 0), vec3(0, -2, 0), hit, 100.0f, c.mask, c.triggers));
        EXPECT_EQ(hit.collider->gameObject(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 10.0f - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast(vec3(0, 10, 0), vec3(0, -1, 0), 3.0f));

    const auto all = Physics::RaycastAll(vec3(0, 10, 0), vec3(0, -1, 0));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject(), sensor);
    EXPECT_EQ(all[1].collider->gameObject(), box);
    EXPECT_EQ(all[2].collider->gameObject(), ground);

    // A static collider moved by game code is found where it went after SyncTransforms.
    box->transform().SetPosition(vec3(5, 1, 0));
    // No frame runs in this test and the box has no Rigidbody, so this call is what carries the
    // new position to the queries.
    Physics::SyncTransforms();
    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(vec3(0, 10, 0), vec3(0, -1, 0), hit, 100.0f, Physics::kAllLayers,
                                 eng::QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), ground);
    ASSERT_TRUE(Physics::Raycast(vec3(5, 10, 0), vec3(0, -1, 0), hit, 100.0f, Physics::kAllLayers,
                                 eng::QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), box);
}

TEST_F(PhysicsTest, RaycastOnATriangleMeshReportsTheTextureCoordinate) {
    // A quad in the xz plane; u runs along x, v along z.
    auto quad = std::make_shared<eng::MeshData>();
    quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Both triangles are wound so that (v1 - v0) x (v2 - v0) points to +y, toward the incoming
    // ray. For 0, 2, 1 that is (2, 0, 2) x (2, 0, 0) = (0, 4, 0).
    quad->indices = {0, 2, 1, 0, 3, 2};
    quad->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GameObject* floor = engine.CreateGameObject("floor");
    floor->transform().SetPosition(vec3(10, 0, 0));
    floor->transform().SetLocalScale(vec3(2, 1, 2));
    floor->AddComponent<eng::MeshCollider>()->SetMesh(quad);

    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(vec3(11, 3, -1), vec3(0, -1, 0), hit)); // a quarter in along x and z
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    // Moved and scaled, the quad spans x from 8 to 12 and z from -2 to 2, so u = (11 - 8) / 4 =
    // 0.75 and v = (-1 + 2) / 4 = 0.25.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);
    const vec3 b = hit.barycentricCoordinate;
    EXPECT_NEAR(b.x + b.y + b.z, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, OverlapSphereReturnsTouchingCollidersInCreationOrder) {
    GameObject* far = Box("far", vec3(5, 0, 0), false);
    GameObject* b = Box("b", vec3(1.5f, 0, 0), false);
    GameObject* a = Box("a", vec3(0, 0, 0));
    b->SetLayer(Layer("Props"));
    GameObject* sensor = Box("sensor", vec3(0, 1, 0), false);
    sensor->GetComponent<Collider>()->SetIsTrigger(true);

    // No frame has run: colliders must be found as soon as they are made. a surrounds the sphere's
    // centre but is listed after b, so the order is that of creation, not distance.
    EXPECT_EQ(Physics::OverlapSphere(vec3(0), 1.2f),
              (std::vector<Collider*>{b->GetComponent<Collider>(), a->GetComponent<Collider>(),
                                      sensor->GetComponent<Collider>()}));
    EXPECT_EQ(Physics::OverlapSphere(vec3(0), 1.2f, Physics::kAllLayers, eng::QueryTriggers::Ignore),
              (std::vector<Collider*>{b->GetComponent<Collider>(), a->GetComponent<Collider>()}));
    EXPECT_EQ(Physics::OverlapSphere(vec3(0), 1.2f, ~Physics::GetMask({"Props"}), eng::QueryTriggers::Ignore),
              (std::vector<Collider*>{a->GetComponent<Collider>()}));
    EXPECT_EQ(Physics::OverlapBox(vec3(5, 0, 0), vec3(0.1f)),
              (std::vector<Collider*>{far->GetComponent<Collider>()}));
}

// A look around oneself (a car's look ahead) leaves out the looker, what hangs below it and what
// it hangs from, as parts of one body or as bodies of their own, and nothing else.
TEST_F(PhysicsTest, OverlapBoxLeavesOutTheFamilyOfTheTransformItIsToldToIgnore) {
    GameObject* cab = Box("cab", vec3(0, 0, 0));
    GameObject* trailer = Box("trailer", vec3(0, 0, -1.2f)); // a body of its own under the cab
    trailer->transform().SetParent(&cab->transform(), true);
    GameObject* bumper = engine.CreateGameObject("bumper", &cab->transform()); // part of the cab's body
    bumper->transform().SetLocalPosition(vec3(0, 0, 0.8f));
    bumper->AddComponent<BoxCollider>()->SetSize(vec3(1, 1, 0.4f));
    GameObject* other = Box("other", vec3(0, 0, 1.6f));
    Frames(1);
    const vec3 centre(0, 0, 0.5f), half(0.4f, 0.4f, 1.9f);
    auto found = [&](const eng::Transform* except) {
        return Physics::OverlapBox(centre, half, glm::quat(1, 0, 0, 0), Physics::kAllLayers,
                                   eng::QueryTriggers::Ignore, except);
    };
    const std::vector<Collider*> all{cab->GetComponent<Collider>(), trailer->GetComponent<Collider>(),
                                     bumper->GetComponent<Collider>(), other->GetComponent<Collider>()};
    EXPECT_EQ(found(nullptr), all);
    EXPECT_EQ(found(&cab->transform()), (std::vector<Collider*>{other->GetComponent<Collider>()}));
    EXPECT_EQ(found(&trailer->transform()),
              (std::vector<Collider*>{bumper->GetComponent<Collider>(), other->GetComponent<Collider>()}))
        << "the trailer leaves out itself and the cab it hangs from, not the cab's other parts";
    EXPECT_EQ(found(&other->transform()), (std::vector<Collider*>{all[0], all[1], all[2]}));
}

// ---- kinematic bodies

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformOrMovesAndPushesDynamicBodies) {
    struct Case {
        const char* name;
        bool viaMovePosition;
    };
    Ground();
    for (const Case& c : {Case{"transform", false}, Case{"MovePosition", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* pusher = Box("pusher", vec3(0, 0.5f, 0), true, true);
        // The faces start 0.6 apart, 1.1 - 0.5, so at 0.04 m a frame the pusher reaches the crate
        // around the fifteenth pass.
        GameObject* crate = Box("crate", vec3(1.6f, 0.5f, 0));
        Frames(10);
        for (int i = 1; i <= 50; ++i) {
            const vec3 target(0.04f * static_cast<float>(i), 0.5f, 0);
            if (c.viaMovePosition) {
                Body(pusher).MovePosition(target);
            } else {
                pusher->transform().SetPosition(target);
            }
            Frames(1);
            ASSERT_NEAR(pusher->transform().position().x, target.x, 1e-5f);
            ASSERT_NEAR(Body(pusher).position().x, target.x, 1e-5f);
        }
        EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f);
        // The pusher went 2 m; the crate in front was shoved along ahead of it.
        EXPECT_GT(crate->transform().position().x, 2.0f + 0.9f);
        engine.Destroy(pusher);
        engine.Destroy(crate);
        Frames(1);
    }
}

// Moved ground, as the ring round the hole: a static body of two parts with a gap between them.
// It is one object, slides out from under what rests on it without dragging it along, wakes what
// rested on its parts (not what sits in the gap) and reports the part a ray hits.
// Ground the game moves wakes what can rest on it, not what its layers let pass through (the
// hole's rim meets only what the hole took: the props it passes under sleep on).
TEST_F(PhysicsTest, MovedGroundWakesOnlyWhatItsLayersLetTouchIt) {
    GameObject* deck = engine.CreateGameObject("deck");
    deck->SetLayer(Layer("Ground"));
    deck->AddComponent<Rigidbody>()->SetIsStatic(true);
    deck->AddComponent<BoxCollider>()->SetSize(vec3(4.0f, 0.5f, 4.0f));
    GameObject* crate = Box("crate", vec3(-1.0f, 0.75f, 0)); // rests on the deck
    GameObject* passer = Box("passer", vec3(1.0f, 0.5f, 0)); // in it, on a layer that ignores it
    passer->SetLayer(Layer("HoleLayer"));
    Body(passer).SetUseGravity(false);
    Frames(200);
    ASSERT_TRUE(Body(crate).IsSleeping());
    ASSERT_TRUE(Body(passer).IsSleeping());
    deck->transform().SetPosition(vec3(0.02f, 0, 0));
    Frames(1);
    EXPECT_FALSE(Body(crate).IsSleeping());
    EXPECT_TRUE(Body(passer).IsSleeping());
    // Put to sleep by the game after a step that left it awake: moving the deck still wakes it.
    Body(crate).Sleep();
    deck->transform().SetPosition(vec3(0.04f, 0, 0));
    Frames(1);
    EXPECT_FALSE(Body(crate).IsSleeping());
}

TEST_F(PhysicsTest, StaticBodyIsGroundTheGameMovesWithoutSpeedWakingWhatRestsOnItsParts) {
    GameObject* deck = engine.CreateGameObject("deck");
    auto* deckBody = deck->AddComponent<Rigidbody>();
    deckBody->SetIsStatic(true);
    GameObject* parts[2] = {};
    for (int i = 0; i < 2; ++i) {
        parts[i] = engine.CreateGameObject(i == 0 ? "left" : "right", &deck->transform());
        parts[i]->transform().SetLocalPosition(vec3(i == 0 ? -2.5f : 2.5f, -0.25f, 0));
        parts[i]->AddComponent<BoxCollider>()->SetSize(vec3(2.0f, 0.5f, 2.0f));
    }
    GameObject* pillar = Box("pillar", vec3(0, -0.5f, 0), false); // plain ground in the gap
    GameObject* crate = Box("crate", vec3(2.5f, 0.5f, 0));
    GameObject* bystander = Box("bystander", vec3(0, 0.5f, 0));
    Frames(200);
    ASSERT_TRUE(Body(crate).IsSleeping());
    ASSERT_TRUE(Body(bystander).IsSleeping());
    EXPECT_EQ(world.stats().bodies, 2);
    EXPECT_EQ(world.stats().staticColliders, 2); // the deck (one for both parts) and the pillar

    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(vec3(-2.5f, 5, 0), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, parts[0]->GetComponent<Collider>());

    // Half a metre at 1 m/s under the crate: it stays put, as on ground that was always there.
    for (int i = 1; i <= 25; ++i) {
        deck->transform().SetPosition(vec3(0.02f * static_cast<float>(i), 0, 0));
        Frames(1);
        ASSERT_EQ(Body(deck).velocity(), vec3(0.0f));
        ASSERT_NEAR(deck->GetComponent<Rigidbody>()->position().x, 0.02f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_NEAR(crate->transform().position().x, 2.5f, 0.01f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
    EXPECT_TRUE(Body(bystander).IsSleeping()) << "in the deck's bounds, touching neither part";
    EXPECT_NEAR(pillar->transform().position().y, -0.5f, 1e-6f);

    // Pulled away altogether: the crate that rested on it falls.
    deck->transform().SetPosition(vec3(20.0f, 0, 0));
    Frames(30);
    EXPECT_LT(crate->transform().position().y, -1.0f);
    EXPECT_NEAR(bystander->transform().position().y, 0.5f, 0.01f);

    // Forces, velocities and waking leave it where the game put it.
    Body(deck).AddForce(vec3(0, 100, 0), eng::ForceMode::VelocityChange);
    Body(deck).SetVelocity(vec3(5, 0, 0));
    Body(deck).WakeUp();
    Frames(5);
    EXPECT_EQ(deck->transform().position(), vec3(20.0f, 0, 0));
    EXPECT_EQ(Body(deck).velocity(), vec3(0.0f));
}

// ---- layers file

TEST(PhysicsLayersTest, LoadsNamesInIndexOrderAndIgnoredPairs) {
    const PhysicsLayers layers = TestLayers();
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("HoleLayer"), 2);
    EXPECT_EQ(layers.LayerToName(3), "Props");
    // An unknown name gives -1 here, while GetMask() below throws, so a misspelt name cannot
    // quietly become an empty mask.
    EXPECT_EQ(layers.NameToLayer("Missing"), -1);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(2, 1));
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(1, 2));
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(2, 0));
    for (int other = 0; other < PhysicsLayers::kMaxLayers; ++other) {
        EXPECT_TRUE(layers.GetIgnoreLayerCollision(4, other)) << other; // "Gone" ignores "*"
    }
    EXPECT_EQ(layers.GetMask({"Ground", "Props"}), (1u << 1) | (1u << 3));
    EXPECT_THROW((void)layers.GetMask({"Nope"}), std::invalid_argument);
}

TEST(PhysicsLayersTest, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each text holds a single mistake, so the expected field is unambiguous. Of two equal names
    // the later one is blamed, the first layer has to be Default, and the wildcard of the ignore
    // list is refused as a name.
    const Case cases[] = {
        {R"([])", ""},
        {R"({"layers": ["Default"], "ignores": []})", "ignores"},
        {R"({"ignore": []})", "layers"},
        {R"({"layers": "Default"})", "layers"},
        {R"({"layers": ["Ground"]})", "layers[0]"},
        {R"({"layers": ["Default", 3]})", "layers[1]"},
        {R"({"layers": ["Default", "A", "A"]})", "layers[2]"},
        {R"({"layers": ["Default", "*"]})", "layers[1]"},
        {R"({"layers": ["Default"], "ignore": [["Default"]]})", "ignore[0]"},
        {R"({"layers": ["Default"], "ignore": [["Default", "Nope"]]})", "ignore[0][1]"},
        {R"({"layers": ["Default"], "ignore": [[1, "Default"]]})", "ignore[0][0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            (void)PhysicsLayers::LoadFromJson(nlohmann::json::parse(c.json), "layers.json");
            // Reached only if loading succeeds; without it a text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.file, "layers.json");
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(std::string(e.what()).find("layers.json"), std::string::npos);
        }
    }
    nlohmann::json tooMany = {{"layers", nlohmann::json::array()}};
    tooMany["layers"].push_back("Default");
    // Default plus L1 to L32 makes 33 distinct names, one more than a 32-bit layer mask can hold.
    for (int i = 1; i <= 32; ++i) {
        tooMany["layers"].push_back("L" + std::to_string(i));
    }
    EXPECT_THROW((void)PhysicsLayers::LoadFromJson(tooMany, "layers.json"), eng::ContentError);
}

} // namespace
