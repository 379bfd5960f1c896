// Street life and road meshes in the first level: building every road mesh of the level once,
// and one game frame of one physics step with 100 walkers and 30 cars added on the level's
// walks and car route (Arg 1) against the same level with every walker, car and spawner
// switched off (Arg 0). And the path following alone: the same walkers and cars moved one
// physics step's way along their paths and put there, per object moved. And the walkers'
// animators alone.
#include "bench/GameBenchRun.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/CarMovement.h"
#include "gameplay/HoleController.h"
#include "gameplay/Human.h"
#include "gameplay/Spawner.h"
#include "geometry/PathCreator.h"
#include "geometry/PathMeshCreator.h"
#include "geometry/PathPositioner.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using Murn::PathCreation::PathCreator;
using Murn::PathCreation::PathMeshCreator;
using Murn::PathCreation::PathPositioner;

// The shipped content and the first level loaded and started, for as long as it lives.
struct LevelRun : benchsupport::GameBenchRun {
    // When the content fails to load, the constructor returns before touching the engine, so users
    // must test ok first.
    LevelRun() : GameBenchRun("street") {
        if (!ok) {
            return;
        }
        // The level arrives while frames run, and its hole is the sign that it is there. The cap
        // of 200 frames (4 seconds of game time) ends the wait if no hole appears.
        for (int i = 0; i < 200 && !engine->FindObjectOfType<HoleController>(); ++i) {
            engine->Frame(0.02f);
        }
        GameManager::OnLevelStart();
    }
};
void BM_BuildLevelRoadMeshes(benchmark::State& state) {
    LevelRun run;
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    // Looked up once, outside the timing. No frame runs during the loop, so the engine gets no
    // chance to destroy the tools in between.
    const std::vector<PathMeshCreator*> tools = run.engine->FindObjectsOfType<PathMeshCreator>();
    std::size_t vertices = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter gives the vertices of one full build, not a sum over
        // iterations. A tool without a mesh adds 0.
        vertices = 0;
        for (PathMeshCreator* tool : tools) {
            tool->ManuelUpdate();
            vertices += tool->mesh ? tool->mesh->vertices().size() : 0;
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["tools"] = static_cast<double>(tools.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildLevelRoadMeshes)->Unit(benchmark::kMicrosecond);

eng::GameObject* PutOnPath(LevelRun& run, const std::string& templateName, PathCreator* path,
                           float fraction) {
    eng::GameObject* go = eng::Instantiate(run.library.GetTemplate(templateName), nullptr, glm::vec3(0.0f),
                                           glm::quat(1, 0, 0, 0));
    auto* positioner = go->GetComponent<PathPositioner>();
    positioner->pathCreator = path;
    positioner->distance = fraction * path->path().length;
    positioner->SnapPosition();
    return go;
}

void BM_StreetLifeFrame(benchmark::State& state) {
    LevelRun run;
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    eng::Engine& engine = *run.engine;
    for (Spawner* s : engine.FindObjectsOfType<Spawner>()) {
        s->gameObject()->SetActive(false);
    }
    for (Human* h : engine.FindObjectsOfType<Human>()) {
        h->gameObject()->SetActive(false);
    }
    for (CarMovement* c : engine.FindObjectsOfType<CarMovement>()) {
        c->gameObject()->SetActive(false);
    }
    std::vector<PathCreator*> walks, routes;
    for (PathCreator* p : engine.FindObjectsOfType<PathCreator>()) {
        const std::string& name = p->gameObject()->name;
        if (name.find("Walk") != std::string::npos) {
            walks.push_back(p);
        } else if (name.find("CarRoute") != std::string::npos) {
            routes.push_back(p);
        }
    }
    if (state.range(0) == 1) {
        if (walks.empty() || routes.empty()) {
            state.SkipWithError("the level has no walks or no car route");
            return;
        }
        for (int i = 0; i < 100; ++i) {
            PutOnPath(run, "Walker", walks[static_cast<std::size_t>(i) % walks.size()],
                      static_cast<float>(i) / 100.0f);
        }
        for (int i = 0; i < 30; ++i) {
            PutOnPath(run, "Driver", routes[static_cast<std::size_t>(i) % routes.size()],
                      static_cast<float>(i) / 30.0f);
        }
    }
    for (int i = 0; i < 10; ++i) {
        engine.Frame(0.02f);
    }
    for (auto _ : state) {
        engine.Frame(0.02f); // exactly one physics step
    }
    state.counters["walkers"] = static_cast<double>(engine.FindObjectsOfType<Human>().size());
    state.counters["cars"] = static_cast<double>(engine.FindObjectsOfType<CarMovement>().size());
}
BENCHMARK(BM_StreetLifeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PathFollowing(benchmark::State& state) {
    LevelRun run;
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    std::vector<PathCreator*> walks, routes;
    for (PathCreator* p : run.engine->FindObjectsOfType<PathCreator>()) {
        const std::string& name = p->gameObject()->name;
        if (name.find("Walk") != std::string::npos) {
            walks.push_back(p);
        } else if (name.find("CarRoute") != std::string::npos) {
            routes.push_back(p);
        }
    }
    if (walks.empty() || routes.empty()) {
        state.SkipWithError("the level has no walks or no car route");
        return;
    }
    struct Mover {
        PathPositioner* positioner;
        float step;
    };
    std::vector<Mover> movers;
    // Walking and driving speeds of the shipped settings, one physics step's way.
    for (int i = 0; i < 100; ++i) {
        eng::GameObject* go = PutOnPath(run, "Walker", walks[static_cast<std::size_t>(i) % walks.size()],
                                        static_cast<float>(i) / 100.0f);
        movers.push_back({go->GetComponent<PathPositioner>(), 1.5f * 0.02f});
    }
    for (int i = 0; i < 30; ++i) {
        eng::GameObject* go = PutOnPath(run, "Driver", routes[static_cast<std::size_t>(i) % routes.size()],
                                        static_cast<float>(i) / 30.0f);
        movers.push_back({go->GetComponent<PathPositioner>(), 6.0f * 0.02f});
    }
    for (auto _ : state) {
        for (const Mover& m : movers) {
            m.positioner->MoveAlong(m.step);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(movers.size()));
}
BENCHMARK(BM_PathFollowing)->Unit(benchmark::kMicrosecond);

// The walkers' animators alone in the first level with 100 walkers added on its walks, the
// game's camera and sun as the level sets them: one frame's animation of every walker (most of
// them out of view, their limbs left alone), per walker.
void BM_WalkerAnimators(benchmark::State& state) {
    LevelRun run;
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    eng::Engine& engine = *run.engine;
    std::vector<PathCreator*> walks;
    for (PathCreator* p : engine.FindObjectsOfType<PathCreator>()) {
        if (p->gameObject()->name.find("Walk") != std::string::npos) {
            walks.push_back(p);
        }
    }
    if (walks.empty()) {
        state.SkipWithError("the level has no walks");
        return;
    }
    for (int i = 0; i < 100; ++i) {
        PutOnPath(run, "Walker", walks[static_cast<std::size_t>(i) % walks.size()],
                  static_cast<float>(i) / 100.0f);
    }
    for (int i = 0; i < 10; ++i) {
        engine.Frame(0.02f);
    }
    std::vector<eng::Animator*> animators;
    for (Human* h : engine.FindObjectsOfType<Human>()) {
        if (eng::Animator* a = h->animator.Get()) {
            animators.push_back(a);
        }
    }
    for (auto _ : state) {
        for (eng::Animator* a : animators) {
            a->OnFrame();
        }
    }
    int seen = 0;
    for (const eng::Animator* a : animators) {
        seen += a->transformsCulled() ? 0 : 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(animators.size()));
    state.counters["walkers"] = static_cast<double>(animators.size());
    state.counters["in_view"] = seen;
}
BENCHMARK(BM_WalkerAnimators)->Unit(benchmark::kMicrosecond);

} // namespace
