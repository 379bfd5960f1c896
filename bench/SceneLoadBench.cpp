// Loading and unloading a 1,000-object level scene through the content layer, with physics:
// time per load+unload cycle, and resident memory across the cycles (it must not grow).
#include "app/GameContent.h"
#include "bench/GameBenchRun.h"
#include "engine/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A content folder with one scene of `count` crates (collider, body, eatable) on a ground.
fs::path WriteContent(int count) {
    const fs::path dir = fs::temp_directory_path() / ("holegame-bench-content-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "assets.json") << "{}";
    std::ofstream(dir / "scenes.json") << R"({"scenes": ["Big"]})";
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Ground"},
                       {"position", {0, -0.5, 0}},
                       {"scale", {200, 1, 200}},
                       {"components", {{{"type", "BoxCollider"}}}}});
    for (int i = 0; i < count; ++i) {
        objects.push_back(
            {{"name", "Crate " + std::to_string(i)},
             {"position", {(i % 40) * 2.0 - 40.0, 0.5, (i / 40) * 2.0 - 25.0}},
             {"components",
              {{{"type", "BoxCollider"}},
               {{"type", "Rigidbody"}, {"mass", 1}},
               {{"type", "Eatable"}, {"money", {{"significant", 1}, {"power", 0}}}, {"minRadius", 1}}}}});
    }
    std::ofstream(dir / "scenes" / "Big.json") << nlohmann::json{{"objects", objects}}.dump();
    return dir;
}

void BM_SceneLoadUnload1000(benchmark::State& state) {
    RegisterGameComponents();
    const fs::path dir = WriteContent(1000);
    eng::ContentLibrary library;
    library.Load(dir);
    eng::Engine engine;
    eng::PhysicsWorld physics(&engine);
    library.RegisterScenes(engine);
    double firstRss = 0.0;
    int cycles = 0;
    for (auto _ : state) {
        engine.LoadSceneAdditive("Big");
        engine.Frame(0.02f);
        engine.UnloadSceneAsync("Big");
        engine.Frame(0.02f);
        if (++cycles == 1) {
            firstRss = benchsupport::ResidentMegabytes(); // after the first cycle: allocator pools are warm
        }
    }
    // Ten more cycles outside the timing, to see whether memory creeps.
    for (int i = 0; i < 10; ++i) {
        engine.LoadSceneAdditive("Big");
        engine.Frame(0.02f);
        engine.UnloadSceneAsync("Big");
        engine.Frame(0.02f);
    }
    state.counters["rss_after_first_MB"] = firstRss;
    state.counters["rss_after_10_more_MB"] = benchsupport::ResidentMegabytes();
    fs::remove_all(dir);
}
BENCHMARK(BM_SceneLoadUnload1000)->Unit(benchmark::kMillisecond);

} // namespace
