#pragma once
// The game's one policy point for adverts. Interstitials are asked for at fixed moments (the
// grinder visit, optionally each object that sinks out of the level) but show only when the
// waiting time has run out and the wrapper has one ready; the waiting time counts down in
// scaled game time, so it stands still while an advert pauses the game, and every interstitial
// or rewarded advert starts it again. Rewarded adverts are chosen by the player; the reward is
// given unless the player skipped. The banner is loaded once the wrapper is ready.
#include "core/RewardImpressionType.h"
#include "engine/Event.h"
#include "framework/Singleton.h"
#include "platform/AdvertisementManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// "rw_capacityBuff" ... "rw_upgradeSize"; "?" for a value outside the eight.
[[nodiscard]] std::string_view ToString(RewardImpressionType type);

class AdManager : public Murn::Singleton<AdManager> {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    using NQRewardedAdResult = TavoniGames::Advertisements::NQRewardedAdResult;

    [[nodiscard]] const char* TypeName() const override { return "AdManager"; }

    // The mediation application key handed to the wrapper when AdManager is created. The app
    // sets it from content before that; "85a1b2c3d" is the content's documented default.
    static inline std::string AppKey = "85a1b2c3d";
    // Interstitial requests since the last ResetStatics, shown or not (for the run summary).
    static inline int64_t InterstitialRequests = 0;
    static constexpr const char* DefaultAppKey = "85a1b2c3d";
    // Nine letters or digits, the shape the mediation accepts.
    [[nodiscard]] static bool IsValidAppKey(std::string_view key);

    static inline eng::Event<> ShowInterstitialEvent;
    static inline eng::Event<RewardImpressionType> ShowRewardedEvent;
    static inline eng::Event<RewardImpressionType, NQRewardedAdResult> RewardedFinishedEvent;

    // Shows an interstitial if the waiting time is over and one is ready; otherwise nothing.
    void ShowInterstitial();
    // Shows a rewarded advert if one is available and keeps the callbacks for its result; raises
    // ShowRewardedEvent either way. True if an advert is being shown.
    bool ShowRewarded(std::function<void()> watchedFunction, std::function<void()> skippedFunction,
                      RewardImpressionType rewardImpressionType);
    // Skipped: the skipped callback; any other result: the watched one. Then RewardedFinishedEvent.
    void RewardedAdResultCallback(NQRewardedAdResult result);
    void ShowBanner();   // asks the wrapper to load the banner
    void OnLoadBanner(); // shows the banner area

    // Seconds left before an interstitial may show (may be below zero).
    [[nodiscard]] float interstitialCD() const { return _interstitialCD; }
    [[nodiscard]] RewardImpressionType rewardedTypeIndex() const {
        return static_cast<RewardImpressionType>(_rewardedTypeIndex);
    }

    // Drops every subscriber and restores the default app key: a new run of the game.
    static void ResetStatics();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    std::string _appKey;
    std::function<void()> _watchedFunction;
    std::function<void()> _skippedFunction;
    int32_t _rewardedTypeIndex = 0;
    float _interstitialCD = 0.0f;
};
