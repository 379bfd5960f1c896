#pragma once
// Freezes the game while a full-screen advert covers it: time scale 0 and the audio paused
// while an interstitial or rewarded advert is open, both restored when it closes. Whether it
// does so at all is the remote switch RemoteManager::AdPauseActive, read when it is created.
#include "framework/MurnMonoBehaviour.h"

#include <functional>

class PauseManager : public Murn::MurnMonoBehaviour {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "PauseManager"; }

    // Pauses (true) or resumes (false) all audio. Installed by the layer that owns the audio
    // device; without it only time stops.
    static inline std::function<void(bool paused)> AudioPause;

    void PauseGame();  // time scale 0, audio paused
    void ResumeGame(); // time scale 1, audio resumed

    // Drops the audio hook: a new run of the game.
    static void ResetStatics() { AudioPause = nullptr; }

    // Subscribes to the wrapper's open/close events when AdPauseActive.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInterstitialAdOpened();
    void OnInterstitialAdClosed();
    void OnRewardedVideoAdOpened();
    void OnRewardedVideoAdClosed();

    bool _subscribed = false;
};
