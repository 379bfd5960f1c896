// Changing levels on the shipped content: the time from the level-end event (the continue
// control) to the next level's first frame with its hole, and the resident memory over twenty
// level changes through the whole list and round again (goal: it must not grow).
#include "bench/GameBenchRun.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "gameplay/HoleController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void BM_LevelEndToNextLevelFirstFrame(benchmark::State& state) {
    benchsupport::GameBenchRun run("levels");
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    eng::Engine& engine = *run.engine;
    for (int i = 0; i < 10; ++i) {
        engine.Frame(1.0f / 60.0f);
    }
    double firstRss = 0.0, worst = 0.0, total = 0.0;
    int changes = 0;
    for (auto _ : state) {
        // A won level: its bookkeeping and save stay outside the measured change.
        GameManager::OnLevelSuccess();
        // By id: the next hole may well take the old one's memory.
        const HoleController* oldHole = engine.FindObjectOfType<HoleController>();
        const int32_t old = oldHole ? oldHole->GetInstanceID() : -1;
        const auto t0 = Clock::now();
        GameManager::OnLevelEnd();
        // The old hole is destroyed at the end of this frame; the next level's hole has had
        // its first frame once a frame has run with it in place.
        int frames = 0;
        const HoleController* hole = nullptr;
        while (frames < 600) {
            engine.Frame(1.0f / 60.0f);
            ++frames;
            hole = engine.FindObjectOfType<HoleController>();
            if (hole && hole->GetInstanceID() != old) {
                break;
            }
        }
        engine.Frame(1.0f / 60.0f);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        if (!hole || hole->GetInstanceID() == old) {
            state.SkipWithError("the next level never came");
            break;
        }
        total += seconds;
        worst = std::max(worst, seconds);
        if (++changes == 1) {
            firstRss = benchsupport::ResidentMegabytes(); // allocator pools are warm after the first change
        }
    }
    state.counters["change_ms"] = changes ? total / changes * 1e3 : 0.0;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["rss_after_first_MB"] = firstRss;
    state.counters["rss_at_end_MB"] = benchsupport::ResidentMegabytes();
    state.counters["level"] = GameManager::CurrentLevel;
}
// Twenty changes: four times through the five shipped levels.
BENCHMARK(BM_LevelEndToNextLevelFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
