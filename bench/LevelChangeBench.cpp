// Changing levels on the shipped content: the time from the level-end event (the continue
// control) to the next level's first frame with its hole, and the resident memory over twenty
// level changes through the whole list and round again (goal: it must not grow).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameContent.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/BoosterState.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "platform/AdvertisementManager.h"
#include "services/AdManager.h"
#include "services/VibrationManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LevelEndToNextLevelFirstFrame(benchmark::State& state) {
    const fs::path saveDir = fs::temp_directory_path() / ("holegame-bench-levels-" + std::to_string(getpid()));
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);
    eng::Log::SetQuiet(true);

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
                firstRss = ResidentMegabytes();  // allocator pools are warm after the first change
            }
        }
        state.counters["change_ms"] = changes ? total / changes * 1e3 : 0.0;
        state.counters["worst_ms"] = worst * 1e3;
        state.counters["rss_after_first_MB"] = firstRss;
        state.counters["rss_at_end_MB"] = ResidentMegabytes();
        state.counters["level"] = GameManager::CurrentLevel;
        engine.Quit();
        eng::ContentLibrary::SetCurrent(nullptr);
    }
    Murn::DataManager::SetStore(nullptr);
    Murn::DataManager::Reset();
    GameplayHooks::Reset();
    eng::Log::SetQuiet(false);
    fs::remove_all(saveDir);
}
// Twenty changes: four times through the five shipped levels.
BENCHMARK(BM_LevelEndToNextLevelFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
