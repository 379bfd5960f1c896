// Cost of a save moment: the record serialised and the whole store written atomically to a real
// folder, fsyncs included. This is what an upgrade purchase or a level success pays on the main
// thread.
#include "core/Data.h"
#include "core/Setting.h"
#include "engine/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void BM_SaveRecord(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("save-bench-" + std::to_string(::getpid()));
    Setting setting;
    setting.startRadius = 1.0f;
    Setting::Instance = &setting;
    eng::KeyValueStore store(folder / "save.json");
    store.Load();
    Murn::DataManager::SetStore(&store);
    Murn::DataManager::Load();
    Murn::Data& data = *Murn::DataManager::GameData;
    data.currentStats = HoleStats{2.4414062f, 4, 11, 3, 9, 5, 12};
    data.money = BigMoney(456, 12);

    for (auto _ : state) {
        data.level += 1; // a different record each time, as in play
        if (!Murn::DataManager::Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Murn::SerializeData(data).size()));

    Murn::DataManager::Reset();
    Setting::Instance = nullptr;
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

} // namespace
