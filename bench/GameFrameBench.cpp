// A full game frame of the first level (every behaviour, the hole, the bot at the stick,
// tweens, triggers and one physics step) against the physics library's own stepSimulation of
// the same world, timed inside the same frames: the library's step there moves the bodies the
// game moved that frame, from the caches the game left. frame_us, bullet_step_us and their
// ratio (goal: ratio <= 1.3). Run a second time with the hole's rim taken away (taken objects
// then drop straight through the ground as one piece), the difference is what the rim costs: its
// moved static boxes and the contacts of everything resting on and tipping over it.
#include "bench/GameBenchRun.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/HoleController.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// Out of line, so that a profile tells the timed frames from the loading and the warm-up
// (perf report: everything under TimedFrame).
__attribute__((noinline)) void TimedFrame(eng::Engine& engine) {
    engine.Frame(0.02f);
    asm volatile("");
}

void BM_GameFrameVsBulletStep(benchmark::State& state) {
    benchsupport::GameBenchRun run("frame");
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    eng::Engine& engine = *run.engine;
    eng::PhysicsWorld& physics = *run.physics;
    engine.CreateGameObjectIn("AutoPlayer", engine.dontDestroyOnLoadScene())->AddComponent<AutoPlayer>();
    const bool withRim = state.range(0) != 0;
    state.SetLabel(withRim ? "with the rim" : "without the rim");
    if (!withRim) {
        // The level's hole exists once the game scene has loaded it.
        HoleController* hole = nullptr;
        for (int i = 0; i < 10 && !hole; ++i) {
            engine.Frame(0.02f);
            hole = engine.FindObjectOfType<HoleController>();
        }
        eng::Transform* rim = hole ? hole->rim.Get() : nullptr;
        if (!rim) {
            state.SkipWithError("the level's hole or its rim was not found");
            return;
        }
        engine.Destroy(rim->gameObject());
    }
    // Ten seconds into the level: the bot is eating, objects are falling and flying.
    for (int i = 0; i < 500; ++i) {
        engine.Frame(0.02f);
    }
    double frameSeconds = 0.0;
    const double bulletBefore = physics.librarySeconds();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        TimedFrame(engine); // exactly one physics step per frame
        const double frame = std::chrono::duration<double>(Clock::now() - t0).count();
        frameSeconds += frame;
        state.SetIterationTime(frame);
    }
    const double bulletSeconds = physics.librarySeconds() - bulletBefore;
    const auto n = static_cast<double>(std::max<int64_t>(1, static_cast<int64_t>(state.iterations())));
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["bullet_step_us"] = bulletSeconds / n * 1e6;
    state.counters["ratio"] = bulletSeconds > 0.0 ? frameSeconds / bulletSeconds : 0.0;
    const auto stats = physics.stats();
    state.counters["bodies"] = stats.bodies;
    state.counters["awake"] = stats.awakeBodies;
    state.counters["statics"] = stats.staticColliders;
    state.counters["triggers"] = stats.triggers;
}
// A fixed stretch of play (one minute of game time), so every run measures the same part of
// the level rather than an emptied town.
BENCHMARK(BM_GameFrameVsBulletStep)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
