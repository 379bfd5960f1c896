#pragma once
// What the boosters tell the in-game screen: the remaining time of each running booster, the
// end of each, and the pick-up pop-up to open or close. The screen lives in a layer above the
// gameplay, so it installs these when it is created; without a screen (headless tests of the
// gameplay alone) every call is dropped.
#include <functional>
#include <string>

class PopUpItem;

struct BoosterScreen {
    BoosterScreen() = delete;

    // The remaining time as "mm:ss", every frame while the booster runs.
    static inline std::function<void(const std::string& time)> UpdateSellBuffTimer;
    static inline std::function<void(const std::string& time)> UpdateSizeBuffTimer;
    static inline std::function<void(const std::string& time)> UpdateCapacityBuffTimer;
    // The booster's timer has run out.
    static inline std::function<void()> ResetSellBuff;
    static inline std::function<void()> DeactiveSizeBuffButton;
    static inline std::function<void()> DeactiveCapacityBuffButton;
    // The hole touched a pick-up / left it.
    static inline std::function<void(PopUpItem& item)> ShowPopUp;
    static inline std::function<void()> ClosePopUp;

    static void Reset() {
        UpdateSellBuffTimer = nullptr;
        UpdateSizeBuffTimer = nullptr;
        UpdateCapacityBuffTimer = nullptr;
        ResetSellBuff = nullptr;
        DeactiveSizeBuffButton = nullptr;
        DeactiveCapacityBuffButton = nullptr;
        ShowPopUp = nullptr;
        ClosePopUp = nullptr;
    }
};
