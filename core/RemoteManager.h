#pragma once
// Values the publisher tunes remotely (advert waiting times, free pop-up levels, the upgrade
// limits of rewarded adverts, booster counts, shadows, pop-up timings, the advert pause). They
// are static so that every part reads them without a reference; each holds its built-in
// default until the RemoteManager of the game scene is created, which overwrites them once from
// the remote-configuration client. Values that arrive later take effect at the next start.
#include "framework/MurnMonoBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

class RemoteManager : public Murn::MurnMonoBehaviour {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "RemoteManager"; }

    // Seconds before the next interstitial may show; restarted by every interstitial and rewarded advert.
    static inline float InterstitialTime = 100.0f;
    // Seconds before the first interstitial of the player's life.
    static inline float FirstInterstitialTime = 150.0f;
    // 1: objects sinking out of the level also request interstitials; otherwise only the grinder does.
    static inline int32_t InterShowType = 0;
    // Booster pop-ups are free up to and including this level.
    static inline int32_t FreePopUpLevel = 1;
    // Rungs below which an unaffordable upgrade may be won with a rewarded advert.
    static inline int32_t MaxSpeedLevelUpgradeWithRewarded = 5;
    static inline int32_t MaxCapacityLevelUpgradeWithRewarded = 5;
    static inline int32_t MaxSizeLevelUpgradeWithRewarded = 5;
    static inline int32_t CapacityBoostPercentage = 50; // read, but nothing uses it
    static inline int32_t BoostCountPerLevel = 3;       // booster objects kept active per level
    static inline int32_t RateUsLevel = 1;              // level that requests the review prompt
    static inline bool CastShadow = false;
    static inline float BoosterButtonsOpenTime = 10.0f;
    // Every n-th completed booster pop-up is followed by the booster-duration pop-up; 0: never.
    static inline int32_t DoublePopUpShowCount = 0;
    static inline float DoublePopUpRewardTime = 60.0f;
    static inline bool AdPauseActive = true; // pause the game while a full-screen advert is open
    static inline float NoThanksOpenTime = 2.0f;

    // The remote keys, in the order they are read.
    [[nodiscard]] static std::vector<std::string> Keys();

    // Every field back to its built-in default: a new run of the game.
    static void ResetDefaults();

    // Survives scene loads, then reads every key in order with the field's value as default.
    void OnCreate() override;
};
