#pragma once
// Turns the game's events into reports for the five analytics services: the publisher SDK,
// Facebook app events, Firebase events, Adjust attribution events and the engine's analytics,
// plus the advert impression revenue for Firebase. It listens to the level events, the upgrade
// purchases, the three advert events and the impression event, and changes no game state.
//
// One manager serves the whole run: a second one (a reloaded scene) destroys itself at
// creation, and the subscriptions of the first are never removed. The handlers read the level
// from GameManager::CurrentLevel at the moment of the report.
#include "core/EventManager.h"
#include "framework/MurnMonoBehaviour.h"
#include "platform/AdvertisementManager.h"
#include "platform/Analytics.h"
#include "platform/AnalyticsImpressions.h"
#include "services/AdManager.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class AnalyticsManager : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    using NQRewardedAdResult = TavoniGames::Advertisements::NQRewardedAdResult;

    [[nodiscard]] const char* TypeName() const override { return "AnalyticsManager"; }

    // Won levels whose success also goes to Adjust, Firebase and Facebook.
    static constexpr std::array<int32_t, 5> LevelMilestones = {2, 5, 10, 15, 30};

    // The live manager; set by the first one created in this engine's run.
    static inline AnalyticsManager* instance = nullptr;
    // `instance` when it belongs to the running engine, null otherwise.
    [[nodiscard]] static AnalyticsManager* Live();
    // Adjust tokens of LevelMilestones, in that order; set by the app from content.
    static inline std::vector<std::string> AdjustLevelTokens;

    // Six letters or digits, the shape of an Adjust event token.
    [[nodiscard]] static bool IsValidAdjustToken(std::string_view token);

    bool analyticsInitialized = false;

    // Publisher event "finish_tutorial" with the level, if a manager exists.
    static void FinishTutorial();

    static void LevelStart();
    static void LevelComplete();
    static void LevelFail();

    // Instance cleared, tokens dropped: a new run of the game (the events are cleared by their
    // owners).
    static void ResetStatics();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override { analyticsInitialized = true; }

private:
    void OnShowRewarded(RewardImpressionType type);
    void OnShowInterstitial();
    void OnRewardedFinished(RewardImpressionType type, NQRewardedAdResult result);
    void OnUpgradePurchased(const UpgradePurchased& purchase);
    static void OnImpressionSuccess(const ImpressionData& data);

    bool _duplicate = false;                   // created while another manager was live
    static inline uint64_t _instanceEpoch = 0; // engine epoch that `instance` belongs to
};
