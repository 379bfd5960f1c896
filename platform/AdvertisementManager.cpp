/*
 * Runs adverts as a small state machine without a network. The show calls move _open from None to
 * a kind through Open, and Close moves it back, whether Update ran the clock out, the advert was
 * ended early or the Instant provider finished it at once. init and loadBanner only set pending
 * flags, which Update turns into state and events, so nothing becomes ready before init and one
 * Update have run.
 */
#include "platform/AdvertisementManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RunState.h"
#include "platform/AnalyticsImpressions.h"

#include <algorithm>
#include <utility>

namespace TavoniGames::Advertisements {

std::string_view ToString(NQRewardedAdResult result) {
    switch (result) {
    case NQRewardedAdResult::Failed:
        return "Failed";
    case NQRewardedAdResult::Skipped:
        return "Skipped";
    case NQRewardedAdResult::Finished:
        return "Finished";
    }
    return "?";
}

std::string_view ToString(AdProvider provider) {
    switch (provider) {
    case AdProvider::None:
        return "none";
    case AdProvider::Test:
        return "test";
    case AdProvider::Instant:
        return "instant";
    }
    return "?";
}

std::optional<AdProvider> ParseAdProvider(std::string_view name) {
    // Compares with ToString's own names, so both directions agree; the match is exact, and "Test"
    // gives nothing.
    for (AdProvider p : {AdProvider::None, AdProvider::Test, AdProvider::Instant}) {
        if (ToString(p) == name) {
            return p;
        }
    }
    return std::nullopt;
}

NQAdvertisementManager* NQAdvertisementManager::Instance() {
    static NQAdvertisementManager instance;
    return &instance;
}

void NQAdvertisementManager::init(const std::string& appKey) {
    if (_initCalled) {
        eng::Log::Warning("adverts: init called again (app key '" + appKey + "'); ignored");
        return;
    }
    _initCalled = true;
    _appKey = appKey;
    // With None nothing is left pending, yet _initCalled stays set: switching the provider later
    // does not initialise until Reset and a new init.
    _initPending = _provider != AdProvider::None;
}

bool NQAdvertisementManager::isInterstitialReady() const {
    return _provider != AdProvider::None && _initialised && _open == OpenAd::None;
}

bool NQAdvertisementManager::isRewardedVideoAvailable() const {
    return _provider != AdProvider::None && _initialised && _open == OpenAd::None;
}

void NQAdvertisementManager::showInterstitial() {
    if (!isInterstitialReady()) {
        eng::Log::Warning("adverts: showInterstitial with no interstitial ready; ignored");
        return;
    }
    Open(OpenAd::Interstitial);
}

void NQAdvertisementManager::showRewardedVideo() {
    if (!isRewardedVideoAvailable()) {
        eng::Log::Warning("adverts: showRewardedVideo with no rewarded video available; ignored");
        return;
    }
    Open(OpenAd::Rewarded);
}

void NQAdvertisementManager::loadBanner() {
    if (!_initCalled) {
        eng::Log::Warning("adverts: loadBanner before init; ignored");
        return;
    }
    if (_provider == AdProvider::None) {
        return;
    }
    // A flag, not a counter: several calls before the next Update give one loaded event.
    _bannerPending = true;
}

void NQAdvertisementManager::Open(OpenAd kind) {
    // Set before the events go out, so a subscriber sees the advert as open and a nested show call
    // is refused.
    _open = kind;
    const bool rewarded = kind == OpenAd::Rewarded;
    _remaining = rewarded ? _rewardedDuration : _interstitialDuration;
    ++(rewarded ? _rewardedShown : _interstitialsShown);
    // Every shown advert is an impression; the stand-in's test adverts earn nothing.
    AnalyticsImpressions::Raise(ImpressionData{"stand-in", rewarded ? "rewarded_video" : "interstitial",
                                               std::string(ToString(_provider)), 0.0, "test"},
                                CurrentLevel ? CurrentLevel() : 0);
    (rewarded ? onRewardedVideoAdOpenedEvent : onInterstitialAdOpenedEvent).Invoke();
    // A subscriber of the opened event may have ended this advert already, so it is closed here
    // only if still open.
    if (_provider == AdProvider::Instant && _open == kind) {
        Close(NQRewardedAdResult::Finished);
    }
}

void NQAdvertisementManager::Close(NQRewardedAdResult result) {
    // _open and _remaining are cleared before anyone is told: a subscriber or the result callback
    // can then show the next advert, and its fresh duration is not wiped afterwards.
    const OpenAd kind = std::exchange(_open, OpenAd::None);
    _remaining = 0.0f;
    if (kind == OpenAd::Interstitial) {
        onInterstitialAdClosedEvent.Invoke();
    } else if (kind == OpenAd::Rewarded) {
        onRewardedVideoAdClosedEvent.Invoke();
        if (rewardedAdResultCallback) {
            // A copy: the callback may install another one while it runs.
            auto callback = rewardedAdResultCallback;
            callback(result);
        }
    }
}

void NQAdvertisementManager::Update(float unscaledDelta) {
    // Take the pending reports first: what their subscribers request now is reported next time.
    const bool initReport = std::exchange(_initPending, false);
    // When both are pending, initialisation is reported first. A loadBanner call from its
    // subscriber sets the flag again and waits for the next Update.
    const bool bannerReport = std::exchange(_bannerPending, false);
    if (initReport) {
        _initialised = true;
        OnTavoniAdsSdkInitializedEvent.Invoke();
    }
    if (bannerReport) {
        _bannerLoaded = true;
        OnTavoniAdsAdLoadedEvent.Invoke();
    }
    if (_open != OpenAd::None) {
        // A negative delta counts as 0 and cannot lengthen the advert. With the default 3 seconds
        // and steps of 0.5, the sixth Update reaches 0 and closes it; a duration of 0 closes on
        // the next Update.
        _remaining -= std::max(unscaledDelta, 0.0f);
        if (_remaining <= 0.0f) {
            Close(NQRewardedAdResult::Finished);
        }
    }
}

bool NQAdvertisementManager::Skip() {
    if (_open == OpenAd::None) {
        return false;
    }
    Close(NQRewardedAdResult::Skipped);
    return true;
}

bool NQAdvertisementManager::Finish() {
    if (_open == OpenAd::None) {
        return false;
    }
    Close(NQRewardedAdResult::Finished);
    return true;
}

bool NQAdvertisementManager::Fail() {
    if (_open == OpenAd::None) {
        return false;
    }
    Close(NQRewardedAdResult::Failed);
    return true;
}

void NQAdvertisementManager::SetProvider(AdProvider provider) {
    _provider = provider;
}

void NQAdvertisementManager::SetDurations(float interstitialSeconds, float rewardedSeconds) {
    // An open advert keeps the time it started with, since Open copied the duration.
    _interstitialDuration = std::max(interstitialSeconds, 0.0f);
    _rewardedDuration = std::max(rewardedSeconds, 0.0f);
}

void NQAdvertisementManager::Reset() {
    rewardedAdResultCallback = nullptr;
    OnTavoniAdsSdkInitializedEvent.Clear();
    OnTavoniAdsAdLoadedEvent.Clear();
    onInterstitialAdOpenedEvent.Clear();
    onInterstitialAdClosedEvent.Clear();
    onRewardedVideoAdOpenedEvent.Clear();
    onRewardedVideoAdClosedEvent.Clear();
    _provider = AdProvider::Test;
    _interstitialDuration = kDefaultInterstitialDuration;
    _rewardedDuration = kDefaultRewardedDuration;
    _appKey.clear();
    _initCalled = false;
    _initialised = false;
    _initPending = false;
    _bannerPending = false;
    _bannerLoaded = false;
    _open = OpenAd::None;
    _remaining = 0.0f;
    _interstitialsShown = 0;
    _rewardedShown = 0;
}

void AdvertisementDriver::OnFrame() {
    NQAdvertisementManager::Instance()->Update(eng::Time::unscaledDeltaTime());
}

} // namespace TavoniGames::Advertisements

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register([] {
    TavoniGames::Advertisements::NQAdvertisementManager::Instance()->Reset();
    // Static, so Reset on the instance leaves it; it is cleared separately here.
    TavoniGames::Advertisements::NQAdvertisementManager::CurrentLevel = nullptr;
});
