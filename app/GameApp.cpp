/*
 * Runs one game from its options to an exit code. Start builds a Session in a fixed order:
 * content, shared run, folder lock, store, engine, recorder and first scene. Step runs one frame
 * and says whether to go on, and End saves, gathers the statistics and takes the session down. Run
 * joins the three in a loop, while a caller that owns the loop can call them one by one. Several
 * parts hang on static pointers, such as the current content library and the data store, so
 * teardown clears those before the objects behind them go.
 */
#include "app/GameApp.h"

#include "app/DebugOverlay.h"
#include "app/EventRecorder.h"
#include "app/GameContent.h"
#include "app/GameRun.h"
#include "core/AudioSettings.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SaveFolderLock.h"
#include "engine/audio/Audio.h"
#include "engine/content/Template.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UISystem.h"
#include "framework/InputManager.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/BoosterState.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/MurnCamera.h"
#include "levels/LevelManager.h"
#include "platform/AdvertisementManager.h"
#include "platform/Analytics.h"
#include "platform/Haptics.h"
#include "platform/LocalNotifications.h"
#include "platform/RemoteConfig.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/NotificationSystem.h"
#include "services/PauseManager.h"
#include "services/RateUsManager.h"
#include "services/ServiceSettings.h"
#include "services/VibrationManager.h"
#include "ui/Emoji.h"
#include "ui/SaveFailedBanner.h"
#include "ui/UIDevControls.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using TavoniGames::Advertisements::NQAdvertisementManager;

namespace {

fs::path ContentFolder(const Options& o) {
    return o.contentDir.empty() ? fs::path(HOLE_CONTENT_DIR) : fs::path(o.contentDir);
}

fs::path SaveFolder(const Options& o) {
    return o.saveDir.empty() ? eng::KeyValueStore::DefaultSaveFolder() : fs::path(o.saveDir);
}

nlohmann::ordered_json MoneyJson(const BigMoney& m) {
    return {{"text", m.ToString()}, {"significant", m.significant}, {"power", m.power}};
}

// Where the level's objects are at the end of the run: name, position (mm precision), and
// whether physics has put them to sleep (come to rest).
nlohmann::ordered_json SnapshotLevelObjects(eng::Engine& engine) {
    // Made an array from the start, so a level with nothing left to eat gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (Eatable* e : engine.FindObjectsOfType<Eatable>()) {
        const glm::vec3 p = e->transform().position();
        auto r = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
        nlohmann::ordered_json entry{{"name", e->gameObject()->name}, {"position", {r(p.x), r(p.y), r(p.z)}}};
        // Left out for an object without a Rigidbody, so a missing field differs from false.
        if (const auto* body = e->gameObject()->GetComponent<eng::Rigidbody>()) {
            entry["asleep"] = body->IsSleeping();
        }
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace

// What lives from the start of a run to its end. It is held on the heap so that a browser,
// which runs one frame per call, keeps it between frames.
struct GameApp::Session {
    FrameHost* host = nullptr;
    // Members go in reverse order, so the library, which the run and the static pointer refer to,
    // goes last.
    eng::ContentLibrary library;
    eng::SaveFolderLock folderLock; // before the store: released after its last write
    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<GameRun> run; // after the store: the run lets go of the record before the store goes
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PhysicsWorld> physics;
    std::unique_ptr<EventRecorder> recorder;
    int64_t frames = 0;
};

GameApp::GameApp(Options options, std::FILE* out) : _options(std::move(options)), _out(out) {}

GameApp::~GameApp() {
    // A session still open means that End was not called, as when a caller stops stepping; End
    // then still takes the save path. Failed starts and End itself leave no session behind.
    if (_session) {
        (void)End();
    }
}

int GameApp::Run() {
    HeadlessFrameHost host;
    return Run(host);
}

int GameApp::Run(FrameHost& host) {
    if (const auto code = Start(host)) {
        return *code;
    }
    while (Step()) {
    }
    return End();
}

// Returns an exit code when there is nothing to run, having dropped the session again, or nullopt
// when Step may be called. The host is kept by pointer and must live until End.
std::optional<int> GameApp::Start(FrameHost& host) {
    // A stop asked of an earlier run must not end this one at its first Step.
    s_stop.store(false);
    // Seeded before content or scenes can draw a number, so the same seed starts the same
    // sequence.
    if (_options.seed) {
        eng::Random::Seed(*_options.seed);
    }
    _session = std::make_unique<Session>();
    Session& s = *_session;
    s.host = &host;

    // Content first: a broken file stops the game before anything runs or is written.
    RegisterGameComponents();
    eng::ContentLibrary& library = s.library;
    RegisterGameAssets(library);
    std::vector<std::string> errors, checked;
    const bool contentOk = LoadAndCheckContent(library, ContentFolder(_options), errors, checked);
    // The lists go to _out, and the session is dropped before a save folder is locked or a store
    // opened, so a check leaves saved games alone.
    if (_options.checkContent) {
        for (const auto& line : checked) {
            std::fprintf(_out, "checked: %s\n", line.c_str());
        }
        for (const auto& line : errors) {
            std::fprintf(_out, "error: %s\n", line.c_str());
        }
        std::fprintf(_out, "%s: %zu checked, %zu errors\n", contentOk ? "content ok" : "content broken",
                     checked.size(), errors.size());
        _session.reset();
        return contentOk ? kExitOk : kExitContent;
    }
    if (!contentOk) {
        for (const auto& line : errors) {
            eng::Log::Error(line);
        }
        eng::Log::Error("holegame: the content is broken; fix the files above (holegame --check-content "
                        "lists every fault)");
        _session.reset();
        return kExitContent;
    }
    // The run of the game: what its parts share, from the options. The store is opened below,
    // under the save folder's lock.
    GameRunSetup setup;
    setup.serviceFolder = SaveFolder(_options);
    setup.analytics = !_options.noAnalytics;
    setup.devControls = _options.dev;
    setup.devShortcuts = _options.dev;
    setup.ads = *TavoniGames::Advertisements::ParseAdProvider(_options.ads);
    setup.remoteConfig = _options.remoteConfig;
    setup.services = &library.GetAsset<ServiceSettings>("Services");
    try {
        // A bad remote configuration shows up here as an exception and becomes a usage error,
        // still before the save is touched.
        s.run = std::make_unique<GameRun>(setup);
    } catch (const VeltromSDK::RemoteConfigError& e) {
        eng::Log::Error(std::string("holegame: --remote-config: ") + e.what());
        _session.reset();
        return kExitUsage;
    }

    // One game per save folder: a second one would overwrite the first one's progress. The lock
    // lives in the session, past the store's last write.
    eng::SaveFolderLock& folderLock = s.folderLock;
    switch (folderLock.Acquire(SaveFolder(_options))) {
    case eng::SaveFolderLock::Outcome::Locked:
        break;
    // Leaves before the store exists, so the other game's save is neither read nor written.
    case eng::SaveFolderLock::Outcome::InUse:
        eng::Log::Error("holegame: " + folderLock.Problem());
        _session.reset();
        return kExitFailure;
    case eng::SaveFolderLock::Outcome::Failed:
        // Saving will fail too: the game says so on screen at each save moment.
        eng::Log::Warning("holegame: " + folderLock.Problem() +
                          "; playing on, but progress may not be saved");
        break;
    }
    s.store =
        std::make_unique<eng::KeyValueStore>(SaveFolder(_options) / eng::KeyValueStore::DefaultFileName);
    eng::KeyValueStore& store = *s.store;
    store.SetValueCheck(Murn::DataManager::StoreValueCheck());
    // Without the lock such a file could belong to another running game in the middle of a save,
    // so it is left alone.
    if (folderLock.Held()) {
        store.RemoveStaleTempFiles();
    }
    store.Load(); // a recovered file is reported by the store's own log line
    // DataManager is static and may still hold the record of an earlier run in this process; that
    // goes before the new store is set.
    Murn::DataManager::Reset();
    Murn::DataManager::SetStore(&store);

    s.engine = std::make_unique<eng::Engine>();
    eng::Engine& engine = *s.engine;
    s.physics = std::make_unique<eng::PhysicsWorld>(&engine);
    s.physics->SetLayers(library.GetAsset<eng::PhysicsLayers>("PhysicsLayers"));
    eng::ContentLibrary::SetCurrent(&library);
    s.recorder = std::make_unique<EventRecorder>(_options.events, _out);
    s.recorder->Attach();
    s.recorder->WatchAudio(engine.audio());
    // Reads the saved switches, so it has to come after the store's Load.
    const AudioSettings switches = AudioSettings::Load(store);
    engine.audio().SetSoundOn(switches.sound);
    engine.audio().SetMusicOn(switches.music);
    engine.audio().SetMuted(_options.mute);
    library.RegisterScenes(engine);
    InstallDebugOverlay(engine, _options.dev);
    // Undone by hand, since dropping the session alone would leave the static library and store
    // pointers aimed at freed objects. The recorder goes before the engine because it holds the
    // engine's Audio.
    if (!host.Attach(engine)) {
        RemoveDebugOverlay(engine);
        s.recorder->Detach();
        eng::ContentLibrary::SetCurrent(nullptr);
        Murn::DataManager::SetStore(nullptr);
        s.recorder.reset();
        s.physics.reset();
        s.engine.reset();
        _session.reset();
        return kExitFailure;
    }

    // The game scene (build index 0) holds the managers; it loads the level scenes.
    engine.LoadSceneAsync(0);
    if (_options.autoplay) {
        eng::GameObject* bot = engine.CreateGameObjectIn("AutoPlayer", engine.dontDestroyOnLoadScene());
        bot->AddComponent<AutoPlayer>();
    }
    // A failed save must not pass unseen: the banner stays up until a save succeeds.
    engine.CreateGameObjectIn("SaveFailedBanner", engine.dontDestroyOnLoadScene())
        ->AddComponent<SaveFailedBanner>();
    const Murn::DataLoadReport& load = Murn::DataManager::LastLoadReport();
    eng::Log::Info("holegame: save " + std::string(Murn::ToString(load.status)) + " (" +
                   store.File().string() + "), level " + std::to_string(GameManager::CurrentLevel));
    return std::nullopt;
}

// Must follow a Start that returned nullopt. The stopping tests come before the host is asked, so
// a limit of 0 frames runs none.
bool GameApp::Step() {
    Session& s = *_session;
    eng::Engine& engine = *s.engine;
    if (s_stop.load() || engine.quitRequested()) {
        return false;
    }
    if (_options.frames && s.frames >= *_options.frames) {
        return false;
    }
    // The small margin covers rounding in the summed frame times: with a limit of 2, a time of
    // 1.9999999995 counts as reached instead of costing one more frame.
    if (_options.seconds && engine.time() + 1e-9 >= *_options.seconds) {
        return false;
    }
    float dt = 0.0f;
    const FrameHost::Next next = s.host->BeginFrame(dt);
    if (next == FrameHost::Next::Quit) {
        return false;
    }
    // An idle turn runs no frame and adds nothing to s.frames, so a paused game does not use up
    // its --frames limit.
    if (next == FrameHost::Next::Idle) {
        return true;
    }
    engine.Frame(dt);
    ++s.frames;
    s.host->EndFrame();
    return true;
}

void GameApp::Pause(bool paused) {
    // Does nothing before Start or after End, so a caller need not track the state.
    if (_session && _session->engine) {
        _session->engine->SendApplicationPause(paused);
    }
}

// Finish runs while the scene is still there, the numbers are read before teardown, and the
// printed line comes after it. The result of Finish only decides the exit code; a failure there
// does not skip saving.
int GameApp::End() {
    Session& s = *_session;
    FrameHost& host = *s.host;
    eng::Engine& engine = *s.engine;
    const int64_t frames = s.frames;
    nlohmann::ordered_json stats;
    const bool finished = host.Finish();

    // Every way out goes through the background path, so nothing earned is lost.
    engine.SendApplicationPause(true);
    stats["frames"] = frames;
    stats["seconds"] = std::round(engine.time() * 10000.0) / 10000.0;
    stats["level"] = GameManager::CurrentLevel;
    if (Murn::DataManager::GameData) {
        stats["money"] = MoneyJson(Murn::DataManager::GameData->money);
    }
    stats["save"] = std::string(Murn::ToString(Murn::DataManager::LastLoadReport().status));
    const auto& ads = *NQAdvertisementManager::Instance();
    // A reference into the recorder; the copy into `stats` must happen before recorder.reset().
    const auto& counts = s.recorder->counts();
    auto count = [&counts](const char* name) {
        auto it = counts.find(name);
        return it == counts.end() ? int64_t{0} : it->second;
    };
    stats["adverts"] = {{"provider", _options.ads},
                        {"interstitialRequests", AdManager::InterstitialRequests},
                        {"interstitialsShown", ads.interstitialsShown()},
                        {"rewardedRequests", count("ShowRewardedEvent")},
                        {"rewardedShown", ads.rewardedShown()}};
    stats["haptics"] = Haptics::PlayedCount();
    stats["sounds"] = engine.audio().playedCount();
    stats["objects"] = SnapshotLevelObjects(engine);
    // Detached before Quit, so whatever teardown raises does not enter the counts.
    s.recorder->Detach();
    RemoveDebugOverlay(engine);
    engine.Quit();
    host.Detach();
    stats["events"] = counts;
    eng::ContentLibrary::SetCurrent(nullptr);
    s.recorder.reset();
    s.physics.reset();
    // The engine's objects go while the store is still set; the pointer is cleared next, before
    // the session frees the store.
    s.engine.reset();
    Murn::DataManager::SetStore(nullptr);
    if (_options.stats) {
        std::fprintf(_out, "%s\n", stats.dump().c_str());
        std::fflush(_out);
    }
    // Frees the run, then the store, then the lock, and keeps the destructor from calling End
    // again.
    _session.reset();
    return finished ? kExitOk : kExitFailure;
}
