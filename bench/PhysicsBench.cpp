// Our physics step (PhysicsWorld::Step: sync, Bullet step, write-back, triggers) against a bare
// Bullet world built the same way: same shapes, masses, solver and world settings. Rows: 300,
// 1,000 and 3,000 unit boxes on a ground, asleep, awake (sleeping disabled), or asleep with one
// kinematic trigger sphere sweeping through them. Setup is outside the timed loop.
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two structs, Ours and Bare, build the same scene in their constructors, run the warm-up steps
// there, and then offer one Step() that the benchmark loops time. The free functions below give
// the layout, ground size and sweeper path to both, so a change there keeps the pair comparable,
// while a change inside one struct has to be mirrored in the other. In trigger mode Step() first
// advances the sweeper and then steps the world. The rows are registered by a lambda that runs
// during static initialisation.
constexpr float kDt = 0.02f;
constexpr float kSpacing = 1.5f;
constexpr float kSweeperRadius = 3.0f;
// Steps run before timing: the broadphase moves resting proxies into its static tree over the
// first steps, which would otherwise show up in short runs.
constexpr int kWarmUpSteps = 20;

enum class Mode { Asleep, Awake, Trigger };
const char* ModeName(Mode mode) {
    return mode == Mode::Asleep ? "asleep" : mode == Mode::Awake ? "awake" : "trigger";
}

// Smallest square that holds n boxes: 300 gives ceil(17.32) = 18, so 324 cells, and the last ones
// stay empty.
int Side(int n) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
}

// Boxes on a square grid, resting on the ground's top face (y = 0).
glm::vec3 GridPosition(int i, int n) {
    // For n = 300, half is 0.5 * 1.5 * 17 = 12.75, so box 0 sits at x = z = -12.75 and box 299
    // (column 11, row 16) at x = 3.75, z = 11.25. Unit boxes 1.5 apart leave gaps of 0.5, so
    // neighbours don't touch.
    const int side = Side(n);
    const float half = 0.5f * kSpacing * static_cast<float>(side - 1);
    return {kSpacing * static_cast<float>(i % side) - half, 0.5f,
            kSpacing * static_cast<float>(i / side) - half};
}

// Full edge length, not a half extent: 18 boxes a side give 27 + 10 = 37, which leaves a margin
// beyond the outer boxes.
float GroundSize(int n) {
    return kSpacing * static_cast<float>(Side(n)) + 10.0f;
}

// The sweeper goes back and forth along the grid's middle row.
glm::vec3 SweeperPosition(int step, int n) {
    // The sweep starts at the centre and takes about 314 steps (2 pi / 0.02) for a round trip.
    // With 300 boxes reach is 13.5, so the sphere moves at most about 0.27 a step.
    const float reach = 0.5f * kSpacing * static_cast<float>(Side(n));
    return {reach * std::sin(0.02f * static_cast<float>(step)), 0.5f, 0.0f};
}

class StayCounter : public eng::Behaviour {
public:
    int64_t stays = 0;
    void OnTriggerStay(eng::Collider&) override { ++stays; }
};

struct Ours {
    // The world is declared after the engine, so it is destroyed first.
    eng::Engine engine;
    eng::PhysicsWorld world;
    // Not owned, and null outside trigger mode, which is what Step() tests.
    eng::Rigidbody* sweeper = nullptr;
    int step = 0;
    int n;

    Ours(int count, Mode mode) : n(count) {
        eng::GameObject* ground = engine.CreateGameObject("ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->SetSize({GroundSize(n), 1, GroundSize(n)});
        for (int i = 0; i < n; ++i) {
            eng::GameObject* go = engine.CreateGameObject("box");
            go->transform().SetPosition(GridPosition(i, n));
            auto* rb = go->AddComponent<eng::Rigidbody>();
            rb->SetAngularDrag(0.0f); // the bare bodies have no damping either
            if (mode == Mode::Awake) {
                // A zero threshold keeps resting boxes from falling asleep during the run.
                rb->SetSleepThreshold(0.0f);
            } else {
                rb->Sleep();
            }
            go->AddComponent<eng::BoxCollider>();
        }
        if (mode == Mode::Trigger) {
            eng::GameObject* go = engine.CreateGameObject("sweeper");
            go->transform().SetPosition(SweeperPosition(0, n));
            sweeper = go->AddComponent<eng::Rigidbody>();
            sweeper->SetIsKinematic(true);
            auto* sphere = go->AddComponent<eng::SphereCollider>();
            sphere->SetRadius(kSweeperRadius);
            sphere->SetIsTrigger(true);
            go->AddComponent<StayCounter>();
        }
        for (int i = 0; i < kWarmUpSteps; ++i) {
            Step(); // the first one builds the Bullet objects
        }
    }

    void Step() {
        if (sweeper) {
            // The counter is raised first because the constructor already placed the sweeper at
            // step 0. The move is requested before the world steps, so that this step carries it
            // out.
            sweeper->MovePosition(SweeperPosition(++step, n));
        }
        world.Step(kDt);
    }
};

struct Bare {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The shapes are shared by pointer and not owned by the Bullet bodies, so they are declared
    // before the bodies and outlive them.
    btBoxShape groundShape;
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sweeperShape{kSweeperRadius};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCollisionObject> sweeper;
    int step = 0;
    int n;

    // The ground shape is sized from count, not n: members initialise in declaration order and n
    // comes last. Bullet takes half extents, hence 18.5 here where the other ground has size 37.
    Bare(int count, Mode mode)
        : groundShape(btVector3(0.5f * GroundSize(count), 0.5f, 0.5f * GroundSize(count))), n(count) {
        // By default Bullet refreshes the bounds of sleeping bodies too, which would add cost to
        // the asleep rows.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the ground static. With no motion state, the start transform in the info
        // sets the position.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(groundInfo));
        world.addRigidBody(bodies.back().get());
        btVector3 inertia;
        // The boxes are identical, so one inertia, computed for mass 1, serves them all.
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            const glm::vec3 p = GridPosition(i, n);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            world.addRigidBody(body);
            if (mode == Mode::Awake) {
                // Bullet counts a body as resting only while its speeds are strictly below the
                // thresholds, which nothing can be at zero.
                body->setSleepingThresholds(0, 0);
            } else {
                body->setActivationState(ISLAND_SLEEPING);
            }
        }
        if (mode == Mode::Trigger) {
            sweeper = std::make_unique<btCollisionObject>();
            sweeper->setCollisionShape(&sweeperShape);
            // Without contact response the sphere is reported as overlapping but pushes nothing,
            // like the trigger collider on the other side.
            sweeper->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Placed before it is added, so its broadphase entry starts at the right spot.
            Place();
            world.addCollisionObject(sweeper.get());
        }
        for (int i = 0; i < kWarmUpSteps; ++i) {
            Step();
        }
    }
    ~Bare() {
        // Members are destroyed in reverse order, bodies before world. Taking the objects out here
        // keeps the world's destructor from reaching freed ones.
        if (sweeper) {
            world.removeCollisionObject(sweeper.get());
        }
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }

    void Place() {
        const glm::vec3 p = SweeperPosition(step, n);
        sweeper->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }

    void Step() {
        if (sweeper) {
            ++step;
            Place();
        }
        // Zero substeps makes Bullet take one step of exactly kDt, with no accumulator or
        // interpolation. The default would use its fixed 1/60 step instead.
        world.stepSimulation(kDt, 0);
    }
};

void BM_Ours(benchmark::State& state, int n, Mode mode) {
    Ours ours(n, mode);
    for (auto _ : state) {
        ours.Step();
    }
    // Read once after the loop, so the counters show the state at the end of the run, not an
    // average.
    const eng::PhysicsWorld::Stats stats = ours.world.stats();
    state.counters["awake"] = stats.awakeBodies;
    state.counters["overlaps"] = stats.triggerOverlaps;
}

void BM_Bare(benchmark::State& state, int n, Mode mode) {
    Bare bare(n, mode);
    for (auto _ : state) {
        bare.Step();
    }
}

// Named rows, ours next to bare: BM_PhysicsOurs/1000/awake, BM_PhysicsBare/1000/awake, ...
[[maybe_unused]] const bool kRegistered = [] {
    for (int n : {300, 1000, 3000}) {
        for (Mode mode : {Mode::Asleep, Mode::Awake, Mode::Trigger}) {
            // Registering ours and then bare inside the innermost loop keeps each pair adjacent,
            // with 18 rows in all (3 sizes, 3 modes, 2 worlds).
            const std::string row = "/" + std::to_string(n) + "/" + ModeName(mode);
            benchmark::RegisterBenchmark(("BM_PhysicsOurs" + row).c_str(), BM_Ours, n, mode)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("BM_PhysicsBare" + row).c_str(), BM_Bare, n, mode)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace
