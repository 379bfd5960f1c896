/*
 * Ties the advert wrapper's four opened and closed events to two actions: the opened handlers stop
 * time and audio, the closed handlers restart them. OnCreate attaches the handlers and OnDestroy
 * detaches them, with _subscribed carrying from one to the other whether there is anything to
 * detach. PauseGame and ResumeGame do not look at the subscription, so they work for a direct
 * caller even when the remote switch is off.
 */
#include "services/PauseManager.h"

#include "core/RemoteManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RunState.h"
#include "platform/AdvertisementManager.h"

using TavoniGames::Advertisements::NQAdvertisementManager;

void PauseManager::OnCreate() {
    if (!RemoteManager::AdPauseActive) {
        return;
    }
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    ads->onInterstitialAdOpenedEvent.Add(this, &PauseManager::OnInterstitialAdOpened);
    ads->onInterstitialAdClosedEvent.Add(this, &PauseManager::OnInterstitialAdClosed);
    ads->onRewardedVideoAdOpenedEvent.Add(this, &PauseManager::OnRewardedVideoAdOpened);
    ads->onRewardedVideoAdClosedEvent.Add(this, &PauseManager::OnRewardedVideoAdClosed);
    _subscribed = true;
}

void PauseManager::OnDestroy() {
    // Tests what OnCreate did, not AdPauseActive, so a switch that changes in between cannot leave
    // handlers attached.
    if (!_subscribed) {
        return;
    }
    // The wrapper outlives every scene: leaving the handlers behind would call a destroyed object.
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    ads->onInterstitialAdOpenedEvent.Remove(this, &PauseManager::OnInterstitialAdOpened);
    ads->onInterstitialAdClosedEvent.Remove(this, &PauseManager::OnInterstitialAdClosed);
    ads->onRewardedVideoAdOpenedEvent.Remove(this, &PauseManager::OnRewardedVideoAdOpened);
    ads->onRewardedVideoAdClosedEvent.Remove(this, &PauseManager::OnRewardedVideoAdClosed);
    _subscribed = false;
}

void PauseManager::PauseGame() {
    eng::Time::SetTimeScale(0.0f);
    if (AudioPause) {
        AudioPause(true);
    }
}

void PauseManager::ResumeGame() {
    // The scale is an absolute 1, not a value saved by PauseGame, and pauses are not counted: one
    // call ends the pause however many came before.
    eng::Time::SetTimeScale(1.0f);
    if (AudioPause) {
        AudioPause(false);
    }
}

void PauseManager::OnInterstitialAdOpened() {
    eng::Log::Info("ad pause: onInterstitialAdOpenedEvent, game paused");
    PauseGame();
}

void PauseManager::OnInterstitialAdClosed() {
    eng::Log::Info("ad pause: onInterstitialAdClosedEvent, game resumed");
    ResumeGame();
}

void PauseManager::OnRewardedVideoAdOpened() {
    eng::Log::Info("ad pause: onRewardedVideoAdOpenedEvent, game paused");
    PauseGame();
}

void PauseManager::OnRewardedVideoAdClosed() {
    eng::Log::Info("ad pause: onRewardedVideoAdClosedEvent, game resumed");
    ResumeGame();
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&PauseManager::ResetStatics);
