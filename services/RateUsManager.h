#pragma once
// Asks the store's review flow to open after the won level chosen by the remote key
// "rate_us_level_1" (RemoteManager::RateUsLevel). The review API decides by itself whether a
// sheet shows; nothing is stored about whether the player was asked or rated.
//
// The gate is equality: one request, after winning exactly that level (later wins pass it by).
#include "framework/Singleton.h"
#include "platform/ReviewManager.h"

class RateUsManager : public Murn::Singleton<RateUsManager> {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "RateUsManager"; }

    // Called from GameManager's level success while CurrentLevel is still the level just won.
    void TriggerRequest();

    // Installs TriggerRequest as GameManager::RateUsTriggerRequest.
    static void Install();

private:
    // The request, then the launch; an error of either ends it with a warning naming the error.
    void ReviewRoutine();

    ReviewManager _reviewManager;
};
