#pragma once
// The picture of a test advert: while the stand-in advert wrapper has a full-screen test advert
// open, a dark card covers the game with "Test advert", the kind of advert and a countdown of
// the seconds left. A rewarded advert also has a close control; closing it before the end skips
// the advert, and a skipped advert gives no reward (the game is told "Skipped"). Adverts that
// complete at once, and no adverts at all, never show the card. The game under it is paused by
// the pause manager as for any advert; the card itself runs on unscaled time.
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/MurnMonoBehaviour.h"

class UIAdvertCard : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UIAdvertCard"; }

    eng::Ref<eng::GameObject> parent;      // the full-screen card
    eng::Ref<eng::Text> kindText;          // "INTERSTITIAL" or "REWARDED"
    eng::Ref<eng::Text> countdownText;     // "Closes in 3" / "Reward in 5"
    eng::Ref<eng::GameObject> closeButton; // shown for rewarded adverts only

    // The close control: ends the open rewarded advert early, without its reward.
    void CloseButton();

    void OnFrame() override;
};
