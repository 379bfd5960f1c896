// A full game frame of the first level (every behaviour, the hole, the bot at the stick,
// tweens, triggers and one physics step) against a bare physics step of the same world, side by
// side in one run: frame_us, step_us and their ratio (goal: ratio <= 1.5).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/GameContent.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/BoosterState.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "levels/LevelManager.h"
#include "platform/AdvertisementManager.h"
#include "services/AdManager.h"
#include "services/VibrationManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_GameFrameVsPhysicsStep(benchmark::State& state) {
    const fs::path saveDir = fs::temp_directory_path() / ("holegame-bench-frame-" + std::to_string(getpid()));
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);
    eng::Log::SetQuiet(true);  // one haptic line per eaten object would drown the figures

    RegisterGameComponents();
    eng::ContentLibrary library;
    RegisterGameAssets(library);
    std::vector<std::string> errors, checked;
    if (!LoadAndCheckContent(library, fs::path(HOLE_CONTENT_DIR), errors, checked)) {
        state.SkipWithError(errors.empty() ? "content broken" : errors.front().c_str());
        return;
    }
    GameManager::ResetStatics();
    RemoteManager::ResetDefaults();
    AdManager::ResetStatics();
    VibrationManager::ResetStatics();
    GameplayHooks::Reset();
    BoosterState::Reset();
    TavoniGames::Advertisements::NQAdvertisementManager::Instance()->SetProvider(TavoniGames::Advertisements::AdProvider::None);
    eng::Random::Seed(7);
    eng::KeyValueStore store(saveDir / eng::KeyValueStore::DefaultFileName);
    store.Load();
    Murn::DataManager::Reset();
    Murn::DataManager::SetStore(&store);
    {
        eng::Engine engine;
        eng::PhysicsWorld physics(&engine);
        physics.SetLayers(library.GetAsset<eng::PhysicsLayers>("PhysicsLayers"));
        eng::ContentLibrary::SetCurrent(&library);
        library.RegisterScenes(engine);
        engine.LoadSceneAsync(0);
        engine.CreateGameObjectIn("AutoPlayer", engine.dontDestroyOnLoadScene())->AddComponent<AutoPlayer>();
        // Ten seconds into the level: the bot is eating, objects are falling and flying.
        for (int i = 0; i < 500; ++i) {
            engine.Frame(0.02f);
        }
        double frameSeconds = 0.0, stepSeconds = 0.0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            engine.Frame(0.02f);  // exactly one physics step per frame
            const auto t1 = Clock::now();
            physics.Step(0.02f);
            const auto t2 = Clock::now();
            const double frame = std::chrono::duration<double>(t1 - t0).count();
            frameSeconds += frame;
            stepSeconds += std::chrono::duration<double>(t2 - t1).count();
            state.SetIterationTime(frame);
        }
        const auto n = static_cast<double>(std::max<int64_t>(1, static_cast<int64_t>(state.iterations())));
        state.counters["frame_us"] = frameSeconds / n * 1e6;
        state.counters["step_us"] = stepSeconds / n * 1e6;
        state.counters["ratio"] = stepSeconds > 0.0 ? frameSeconds / stepSeconds : 0.0;
        const auto stats = physics.stats();
        state.counters["bodies"] = stats.bodies;
        state.counters["awake"] = stats.awakeBodies;
        engine.Quit();
        eng::ContentLibrary::SetCurrent(nullptr);
    }
    Murn::DataManager::SetStore(nullptr);
    Murn::DataManager::Reset();
    GameplayHooks::Reset();
    eng::Log::SetQuiet(false);
    fs::remove_all(saveDir);
}
// A fixed stretch of play (one minute of game time), so every run measures the same part of
// the level rather than an emptied town.
BENCHMARK(BM_GameFrameVsPhysicsStep)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
