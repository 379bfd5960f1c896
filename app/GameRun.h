#pragma once
// One run of the game. What the parts of a run share (the saved record and its store, the
// remote values, the services' keys and folders, the developer switches, the seams to the
// layers above) is set up when the run is made and goes when it is destroyed. The app makes one
// for a process's play, each test world and benchmark makes its own.
//
// The names the parts use stay as they were (GameManager::CurrentLevel, DataManager::GameData,
// Setting::Instance, the remote values, ...): they are the current run's. A run begins and ends
// by putting every piece of run state back to its default (each piece registers its default
// beside itself, engine/RunState.h), so a new run starts fresh without a list of resets; only
// one run exists at a time.
#include "platform/AdvertisementManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {
class KeyValueStore;
}
struct ServiceSettings;

struct GameRunSetup {
    // The save folder: the run opens the store's file in it and the record reads from it. Empty:
    // no store of the run's own (the app opens its store under the save folder's lock and hands
    // it to the record itself; the cost report saves nothing).
    std::filesystem::path saveFolder;
    // Runs on the run's store after it is read and before the record uses it (a test's player
    // who played before).
    std::function<void(eng::KeyValueStore&)> prepareStore;
    // Folder that receives the analytics and notification files; empty: none are written.
    std::filesystem::path serviceFolder;
    bool analytics = true; // the player's opt-out is false
    // Developer controls (the HUD's buttons, the FPS label) and the hole's developer keys.
    bool devControls = false;
    bool devShortcuts = false;
    TavoniGames::Advertisements::AdProvider ads = TavoniGames::Advertisements::AdProvider::None;
    // Remote values from this file; empty: the built-in defaults.
    std::filesystem::path remoteConfig;
    // The services' keys from content; null: the built-in defaults.
    const ServiceSettings* services = nullptr;
};

class GameRun {
public:
    // Throws VeltromSDK::RemoteConfigError for a bad remote configuration file, and
    // std::logic_error while another run exists.
    explicit GameRun(const GameRunSetup& setup);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The run being played; null between runs.
    [[nodiscard]] static GameRun* Current() { return _current; }

    // The store of the saved game; null without a save folder.
    [[nodiscard]] eng::KeyValueStore* store() const { return _store.get(); }
    [[nodiscard]] const GameRunSetup& setup() const { return _setup; }

private:
    GameRunSetup _setup;
    std::unique_ptr<eng::KeyValueStore> _store;
    static inline GameRun* _current = nullptr;
};
