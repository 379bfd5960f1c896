/*
 * Sets up the state shared by one run of the game and takes it down again. The constructor
 * restores defaults, reads the remote values, installs the callbacks and settings, and last opens
 * the store and hands it to the data manager. The destructor flushes and detaches the store before
 * restoring the defaults. Much of this state is static, which is why a second run is refused while
 * one exists.
 */
#include "app/GameRun.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "engine/KeyValueStore.h"
#include "engine/RunState.h"
#include "framework/InputManager.h"
#include "gameplay/HoleController.h"
#include "gameplay/MurnCamera.h"
#include "platform/Analytics.h"
#include "platform/LocalNotifications.h"
#include "platform/RemoteConfig.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/NotificationSystem.h"
#include "services/RateUsManager.h"
#include "services/ServiceSettings.h"
#include "ui/Emoji.h"
#include "ui/UIDevControls.h"

using TavoniGames::Advertisements::NQAdvertisementManager;

GameRun::GameRun(const GameRunSetup& setup) : _setup(setup) {
    // Tested before anything is reset, so a refused second run leaves the current one's state
    // untouched.
    if (_current) {
        throw std::logic_error("GameRun: a run of the game already exists; destroy it before making another");
    }
    eng::RunState::RestoreAll();
    Murn::DataManager::Reset();
    // A bad file leaves no half-made run behind: the defaults stay, nothing is current.
    try {
        if (!_setup.remoteConfig.empty()) {
            VeltromSDK::RemoteConfig::LoadFile(_setup.remoteConfig);
        } else {
            VeltromSDK::RemoteConfig::Reset();
        }
    } catch (...) {
        // A constructor that throws never gets its destructor call, so the defaults have to be
        // restored here.
        eng::RunState::RestoreAll();
        throw;
    }
    _current = this;

    // The seams to the layers above the ones that call them.
    Murn::InputManager::CameraSource = [] { return MurnCamera::CurrentCamera(); };
    // The lambda reads the level when it is called, so later level changes are seen.
    NQAdvertisementManager::CurrentLevel = [] { return GameManager::CurrentLevel; };
    Murn::NotificationSystem::Translate = [](const std::string& text) { return Emoji::Translate(text); };
    RateUsManager::Install();

    HoleController::DevShortcuts = _setup.devShortcuts;
    UIDevControls::DevMode = _setup.devControls;
    NQAdvertisementManager::Instance()->SetProvider(_setup.ads);
    if (_setup.services) {
        AdManager::AppKey = _setup.services->adAppKey;
        AnalyticsManager::AdjustLevelTokens = _setup.services->adjustLevelTokens;
    }
    Analytics::SaveFolder = _setup.serviceFolder;
    Analytics::Enabled = _setup.analytics;
    LocalNotifications::SaveFolder = _setup.serviceFolder;

    if (!_setup.saveFolder.empty()) {
        _store =
            std::make_unique<eng::KeyValueStore>(_setup.saveFolder / eng::KeyValueStore::DefaultFileName);
        _store->Load(); // a recovered file is reported by the store's own log line
        if (_setup.prepareStore) {
            _setup.prepareStore(*_store);
        }
        // The data manager gets a raw pointer while the run keeps ownership.
        Murn::DataManager::SetStore(_store.get());
    }
}

GameRun::~GameRun() {
    // A purchase's background write may still be on its way into the folder.
    if (_store) {
        (void)_store->Flush();
    }
    // Detached here because `_store` is destroyed right after this body ends.
    Murn::DataManager::SetStore(nullptr);
    Murn::DataManager::Reset();
    eng::RunState::RestoreAll();
    VeltromSDK::RemoteConfig::Reset();
    _current = nullptr;
}
