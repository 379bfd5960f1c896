/*
 * Decides when adverts are shown and passes their results back to the game. OnCreate starts the
 * advert wrapper and subscribes to it, and OnFrame runs down the single waiting time that
 * ShowInterstitial checks and that both kinds of advert restart. ShowRewarded keeps the caller's
 * two callbacks until the wrapper's result reaches RewardedAdResultCallback, which picks one of
 * them and then raises the finished event. The static events and app key outlast an instance, so
 * ResetStatics restores them between runs.
 */
#include "services/AdManager.h"

#include "core/Data.h"
#include "core/RemoteManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RunState.h"
#include "services/UIBannerManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

using TavoniGames::Advertisements::AdvertisementDriver;
using TavoniGames::Advertisements::NQAdvertisementManager;

// These texts end up in the analytics reports, for example "ShowRewarded:rw_sellBuff", so changing
// one changes a reported event name.
std::string_view ToString(RewardImpressionType type) {
    switch (type) {
    case RewardImpressionType::rw_capacityBuff:
        return "rw_capacityBuff";
    case RewardImpressionType::rw_sellBuff:
        return "rw_sellBuff";
    case RewardImpressionType::rw_sizeBuff:
        return "rw_sizeBuff";
    case RewardImpressionType::rw_capacityPopup:
        return "rw_capacityPopup";
    case RewardImpressionType::rw_radiusPopup:
        return "rw_radiusPopup";
    case RewardImpressionType::rw_upgradeSpeed:
        return "rw_upgradeSpeed";
    case RewardImpressionType::rw_upgradeCapacity:
        return "rw_upgradeCapacity";
    case RewardImpressionType::rw_upgradeSize:
        return "rw_upgradeSize";
    }
    return "?";
}

bool AdManager::IsValidAppKey(std::string_view key) {
    // isalnum is undefined for negative values other than EOF, and a plain char can be negative;
    // hence the cast.
    return key.size() == 9 && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

void AdManager::OnCreate() {
    eng::Engine::Current()->DontDestroyOnLoad(gameObject());
    // The stand-in wrapper reports back from its own per-frame pump, like the real SDK's
    // main-thread dispatcher; it lives and dies with the policy that uses it.
    if (!gameObject()->GetComponent<AdvertisementDriver>()) {
        gameObject()->AddComponent<AdvertisementDriver>();
    }

    _appKey = AppKey;
    // A malformed key only causes a warning; init is still called with it.
    if (!IsValidAppKey(_appKey)) {
        eng::Log::Warning(
            "adverts: app key '" + _appKey +
            "' is not 9 letters or digits; the mediation will reject it (set the app key in content)");
    }
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    ads->init(_appKey);
    // Through a handle: the wrapper outlives this behaviour, and a result after it is gone is dropped.
    ads->rewardedAdResultCallback = [self = eng::Ref<AdManager>(this)](NQRewardedAdResult result) {
        if (AdManager* manager = self.Get()) {
            manager->RewardedAdResultCallback(result);
        }
    };
    ads->OnTavoniAdsSdkInitializedEvent.Add(this, &AdManager::ShowBanner);
    ads->OnTavoniAdsAdLoadedEvent.Add(this, &AdManager::OnLoadBanner);

    // Missing game data counts as not seen, so such a start waits FirstInterstitialTime.
    const bool seen = Murn::DataManager::GameData && Murn::DataManager::GameData->firstInterSeen;
    _interstitialCD = seen ? RemoteManager::InterstitialTime : RemoteManager::FirstInterstitialTime;
}

void AdManager::OnFrame() {
    _interstitialCD -= eng::Time::deltaTime();
}

void AdManager::OnDestroy() {
    // Both subscriptions must go because the wrapper outlives this object. The result callback can
    // stay, since its handle yields null once the manager is gone.
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    ads->OnTavoniAdsSdkInitializedEvent.Remove(this, &AdManager::ShowBanner);
    ads->OnTavoniAdsAdLoadedEvent.Remove(this, &AdManager::OnLoadBanner);
}

void AdManager::ShowInterstitial() {
    ++InterstitialRequests;
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    // The waiting time is not clamped, so it runs on below zero, and any value up to 0 lets an
    // advert through. A refused request leaves it untouched.
    if (_interstitialCD > 0.0f || !ads->isInterstitialReady()) {
        return;
    }
    ads->showInterstitial();
    _interstitialCD = RemoteManager::InterstitialTime;
    ShowInterstitialEvent.Invoke();
    if (Murn::DataManager::GameData) {
        Murn::DataManager::InterSeen();
    }
}

bool AdManager::ShowRewarded(std::function<void()> watchedFunction, std::function<void()> skippedFunction,
                             RewardImpressionType rewardImpressionType) {
    _rewardedTypeIndex = static_cast<int32_t>(rewardImpressionType);
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    bool shown = false;
    if (ads->isRewardedVideoAvailable()) {
        // Stored before the advert starts, so its result finds the callbacks of this request. When
        // no advert is available neither callback is kept or run, and the caller learns of it from
        // the false return.
        _watchedFunction = std::move(watchedFunction);
        _skippedFunction = std::move(skippedFunction);
        _interstitialCD = RemoteManager::InterstitialTime;
        shown = true;
        ads->showRewardedVideo();
    }
    ShowRewardedEvent.Invoke(rewardImpressionType);
    return shown;
}

void AdManager::RewardedAdResultCallback(NQRewardedAdResult result) {
    // Copies: a reward step may itself ask for the next rewarded advert, which replaces these.
    if (result == NQRewardedAdResult::Skipped) {
        // Either callback may be empty: calling an empty std::function would throw, so it is
        // tested first.
        if (auto skipped = _skippedFunction) {
            skipped();
        }
    } else if (auto watched = _watchedFunction) {
        watched();
    }
    RewardedFinishedEvent.Invoke(rewardedTypeIndex(), result);
}

void AdManager::ShowBanner() {
    NQAdvertisementManager::Instance()->loadBanner();
}

void AdManager::OnLoadBanner() {
    if (UIBannerManager* banner = UIBannerManager::Instance()) {
        banner->SetBanner(true);
    }
}

void AdManager::ResetStatics() {
    ShowInterstitialEvent.Clear();
    ShowRewardedEvent.Clear();
    RewardedFinishedEvent.Clear();
    // The app has to set its own key again before the next AdManager is created, because OnCreate
    // takes its copy then.
    AppKey = DefaultAppKey;
    InterstitialRequests = 0;
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&AdManager::ResetStatics);
