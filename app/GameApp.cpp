#include "app/GameApp.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/EventRecorder.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Setting.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace fs = std::filesystem;

namespace {

// Headless runs step a fixed 1/60 s per frame, as fast as the machine allows.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

fs::path ContentFolder(const Options& o) { return o.contentDir.empty() ? fs::path(HOLE_CONTENT_DIR) : fs::path(o.contentDir); }

fs::path SaveFolder(const Options& o) { return o.saveDir.empty() ? eng::KeyValueStore::DefaultSaveFolder() : fs::path(o.saveDir); }

nlohmann::ordered_json MoneyJson(const BigMoney& m) {
    return {{"text", m.ToString()}, {"significant", m.significant}, {"power", m.power}};
}

}  // namespace

int GameApp::Run() {
    s_stop.store(false);
    if (_options.seed) {
        eng::Random::Seed(*_options.seed);
    }

    // Content first: a broken file stops the game before anything runs or is written.
    const fs::path content = ContentFolder(_options);
    Setting setting;
    LevelList levels;
    try {
        setting = LoadSetting(content / "settings.json");
        levels = LoadLevelList(content / "levels.json");
        ValidateSetting(setting, levels, (content / "settings.json").string());
    } catch (const eng::ContentError& e) {
        eng::Log::Error(e.what());
        return kExitContent;
    }

    eng::KeyValueStore store(SaveFolder(_options) / eng::KeyValueStore::DefaultFileName);
    const eng::StoreLoadReport storeReport = store.Load();
    (void)storeReport;  // the store reports a recovered file in its own log line
    Murn::DataManager::Reset();
    Murn::DataManager::SetStore(&store);

    int64_t frames = 0;
    nlohmann::ordered_json stats;
    {
        eng::Engine engine;
        GameManager::ResetStatics();
        EventRecorder recorder(_options.events, _out);
        recorder.Attach();

        engine.RegisterScene("Game", [&](eng::Scene& scene) {
            eng::GameObject* managers = engine.CreateGameObjectForBuild("GameManager", scene);
            managers->AddComponent<GameManager>()->setting = &setting;
            engine.FinishBuild({managers});
        });
        engine.SetBuildOrder({"Game"});
        engine.LoadSceneAsync(0);
        const Murn::DataLoadReport& load = Murn::DataManager::LastLoadReport();
        eng::Log::Info("holegame: save " + std::string(Murn::ToString(load.status)) + " (" + store.File().string() +
                       "), level " + std::to_string(GameManager::CurrentLevel));

        while (!s_stop.load() && !engine.quitRequested()) {
            if (_options.frames && frames >= *_options.frames) {
                break;
            }
            if (_options.seconds && engine.time() + 1e-9 >= *_options.seconds) {
                break;
            }
            engine.Frame(kHeadlessFrameTime);
            ++frames;
        }

        // Every way out goes through the background path, so nothing earned is lost.
        engine.SendApplicationPause(true);
        stats["frames"] = frames;
        stats["seconds"] = std::round(engine.time() * 10000.0) / 10000.0;
        stats["level"] = GameManager::CurrentLevel;
        if (Murn::DataManager::GameData) {
            stats["money"] = MoneyJson(Murn::DataManager::GameData->money);
        }
        stats["save"] = std::string(Murn::ToString(load.status));
        engine.Quit();
        stats["events"] = recorder.counts();
        recorder.Detach();
        GameManager::ResetStatics();
    }
    Murn::DataManager::SetStore(nullptr);
    if (_options.stats) {
        std::fprintf(_out, "%s\n", stats.dump().c_str());
        std::fflush(_out);
    }
    return kExitOk;
}
