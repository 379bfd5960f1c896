#pragma once
// Local stand-in for the publisher's advert wrapper (interstitial, rewarded and banner adverts
// behind one mediation SDK). No advert network is reachable here, so a provider chosen at start
// (the app's --ads) decides what an advert is:
//   None     nothing is ever initialised, ready or available: every request is a no-op, as on a
//            device without adverts;
//   Test     a full-screen test advert: it opens, stays open for its duration of unscaled time
//            (the game is paused under it) and closes by itself, unless the player ends it
//            early with Skip or Finish;
//   Instant  every advert is ready and opens and completes within the show call (bot, tests).
//
// Like the real SDK, the wrapper reports back asynchronously: the initialised and banner-loaded
// events come on the Update after the call that caused them, never inside it. Update must be
// called once per frame with the unscaled frame time (AdvertisementDriver does that).
//
// Closing order of a full-screen advert: the closed event first (the game resumes), then, for a
// rewarded advert, the result callback (the reward is given to a running game).
//
// Main thread only; events and the result callback are delivered on it.
#include "engine/Component.h"
#include "engine/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace TavoniGames::Advertisements {

enum class NQRewardedAdResult { Failed = 0, Skipped = 1, Finished = 2 };

// "Failed", "Skipped" or "Finished".
[[nodiscard]] std::string_view ToString(NQRewardedAdResult result);

enum class AdProvider { None, Test, Instant };

// "none", "test" or "instant".
[[nodiscard]] std::string_view ToString(AdProvider provider);
// The provider of that exact name, or nothing.
[[nodiscard]] std::optional<AdProvider> ParseAdProvider(std::string_view name);

// The full-screen advert that is open, if any.
enum class OpenAd { None, Interstitial, Rewarded };

class NQAdvertisementManager {
public:
    // The level being played, for the impression reports of shown adverts (set by the app).
    static inline std::function<int32_t()> CurrentLevel;

    static constexpr float kDefaultInterstitialDuration = 3.0f;
    static constexpr float kDefaultRewardedDuration = 5.0f;

    NQAdvertisementManager(const NQAdvertisementManager&) = delete;
    NQAdvertisementManager& operator=(const NQAdvertisementManager&) = delete;

    [[nodiscard]] static NQAdvertisementManager* Instance();

    // ---- the calls the game makes
    // Starts the SDK; OnTavoniAdsSdkInitializedEvent follows on the next Update (never with
    // None). A second call is ignored with a warning.
    void init(const std::string& appKey);
    std::function<void(NQRewardedAdResult)> rewardedAdResultCallback;
    eng::Event<> OnTavoniAdsSdkInitializedEvent;
    eng::Event<> OnTavoniAdsAdLoadedEvent; // the banner has loaded
    // Ready once initialised, while no full-screen advert is open.
    [[nodiscard]] bool isInterstitialReady() const;
    void showInterstitial(); // ignored with a warning when none is ready
    [[nodiscard]] bool isRewardedVideoAvailable() const;
    void showRewardedVideo(); // ignored with a warning when none is available
    // Loads the banner; OnTavoniAdsAdLoadedEvent follows on the next Update. Needs init; never
    // loads with None.
    void loadBanner();

    // ---- the mediation's full-screen events (the pause manager listens to them)
    eng::Event<> onInterstitialAdOpenedEvent;
    eng::Event<> onInterstitialAdClosedEvent;
    eng::Event<> onRewardedVideoAdOpenedEvent;
    eng::Event<> onRewardedVideoAdClosedEvent;

    // ---- the stand-in's own controls
    // Delivers pending reports, then runs the open test advert's clock.
    void Update(float unscaledDelta);
    // End the open advert now, as its screen's close or skip control would. Skip gives a rewarded
    // advert the result Skipped, Finish gives Finished, Fail gives Failed (a playback error).
    // Each returns false when no advert is open.
    bool Skip();
    bool Finish();
    bool Fail();

    void SetProvider(AdProvider provider);
    [[nodiscard]] AdProvider provider() const { return _provider; }
    // Test-advert durations in unscaled seconds; negative values count as 0.
    void SetDurations(float interstitialSeconds, float rewardedSeconds);
    [[nodiscard]] float interstitialDuration() const { return _interstitialDuration; }
    [[nodiscard]] float rewardedDuration() const { return _rewardedDuration; }

    [[nodiscard]] bool initCalled() const { return _initCalled; }
    [[nodiscard]] bool initialised() const { return _initialised; }
    [[nodiscard]] const std::string& appKey() const { return _appKey; }
    [[nodiscard]] bool bannerLoaded() const { return _bannerLoaded; }
    [[nodiscard]] OpenAd openAd() const { return _open; }
    [[nodiscard]] float openRemaining() const { return _remaining; } // seconds left of the open test advert

    // Adverts shown since the last Reset, for the app's --stats.
    [[nodiscard]] int64_t interstitialsShown() const { return _interstitialsShown; }
    [[nodiscard]] int64_t rewardedShown() const { return _rewardedShown; }

    // A fresh wrapper: provider Test, default durations, nothing initialised, no subscribers,
    // no callback, counters at zero.
    void Reset();

private:
    NQAdvertisementManager() = default;

    void Open(OpenAd kind);
    void Close(NQRewardedAdResult result);

    AdProvider _provider = AdProvider::Test;
    float _interstitialDuration = kDefaultInterstitialDuration;
    float _rewardedDuration = kDefaultRewardedDuration;
    std::string _appKey;
    bool _initCalled = false;
    bool _initialised = false;
    bool _initPending = false;
    bool _bannerPending = false;
    bool _bannerLoaded = false;
    OpenAd _open = OpenAd::None;
    float _remaining = 0.0f;
    int64_t _interstitialsShown = 0;
    int64_t _rewardedShown = 0;
};

// Pumps the wrapper once per frame with the unscaled frame time, so test adverts close while the
// game's time scale is 0. One per run: the advert policy puts it on its own object.
class AdvertisementDriver : public eng::Behaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "AdvertisementDriver"; }
    void OnFrame() override;
};

} // namespace TavoniGames::Advertisements
