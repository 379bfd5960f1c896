// The frame loop's overhead over the work it calls: N idle behaviours stepped by the engine
// against a plain loop making the same three virtual calls per object (goal: ratio <= 3).
#include "core/EventManager.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// DoNotOptimize keeps each increment from being removed, so the work is tiny but real in both
// benchmarks.
class Idle : public eng::Behaviour {
public:
    int calls = 0;
    void OnPhysicsStep() override { benchmark::DoNotOptimize(++calls); }
    void OnFrame() override { benchmark::DoNotOptimize(++calls); }
    void OnAfterFrame() override { benchmark::DoNotOptimize(++calls); }
};

void BM_FrameLoopEngine(benchmark::State& state) {
    eng::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine.CreateGameObject("idle")->AddComponent<Idle>();
    }
    engine.Frame(0.02f); // starts everything
    for (auto _ : state) {
        engine.Frame(0.02f); // exactly one physics step per frame
    }
    // Counts objects times frames, so the time for one object compares directly with the plain
    // loop's.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameLoopEngine)->Arg(1000)->Arg(10000);

// Uses the same objects made by the same engine, but never runs a frame. Three separate passes,
// not one pass with three calls, walk the objects once for each kind of call.
void BM_FrameLoopPlainVirtualCalls(benchmark::State& state) {
    eng::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    std::vector<eng::Behaviour*> objects;
    for (int i = 0; i < n; ++i) {
        objects.push_back(engine.CreateGameObject("idle")->AddComponent<Idle>());
    }
    for (auto _ : state) {
        for (eng::Behaviour* b : objects) {
            b->OnPhysicsStep();
        }
        for (eng::Behaviour* b : objects) {
            b->OnFrame();
        }
        for (eng::Behaviour* b : objects) {
            b->OnAfterFrame();
        }
        // Makes the compiler treat memory as changed, so it cannot carry values over between
        // iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameLoopPlainVirtualCalls)->Arg(1000)->Arg(10000);

struct Subscriber {
    int hits = 0;
    void OnMoney() { benchmark::DoNotOptimize(++hits); }
};

// The vector is sized once and never grows, so the addresses handed to the event stay valid.
void BM_RaiseEventTenSubscribers(benchmark::State& state) {
    std::vector<Subscriber> subs(10);
    for (auto& s : subs) {
        EventManager::MoneyUpdateEvent.Add(&s, &Subscriber::OnMoney);
    }
    for (auto _ : state) {
        EventManager::OnMoneyUpdate();
    }
    // The event is static and outlives the subscribers, so each one must be removed before the
    // vector is destroyed.
    for (auto& s : subs) {
        EventManager::MoneyUpdateEvent.Remove(&s, &Subscriber::OnMoney);
    }
}
BENCHMARK(BM_RaiseEventTenSubscribers);

} // namespace
