/*
 * Each frame the card's visibility and texts are worked out afresh from the advertisement manager,
 * so no advert state is kept here. CloseButton skips an open rewarded advert and hides the card at
 * once, without waiting for the next frame's pass.
 */
#include "ui/UIAdvertCard.h"

#include "platform/AdvertisementManager.h"

#include <cmath>
#include <string>

namespace {
using TavoniGames::Advertisements::AdProvider;
using TavoniGames::Advertisements::NQAdvertisementManager;
using TavoniGames::Advertisements::OpenAd;

void SetActive(eng::GameObject* go, bool value) {
    if (go && go->activeSelf() != value) {
        go->SetActive(value);
    }
}
} // namespace

void UIAdvertCard::CloseButton() {
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    if (ads->openAd() == OpenAd::Rewarded) {
        ads->Skip();
    }
    SetActive(parent.Get(), false);
}

void UIAdvertCard::OnFrame() {
    const NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    const OpenAd open = ads->provider() == AdProvider::Test ? ads->openAd() : OpenAd::None;
    SetActive(parent.Get(), open != OpenAd::None);
    if (open == OpenAd::None) {
        return;
    }
    const bool rewarded = open == OpenAd::Rewarded;
    // Rounding up shows 3 while 2.1 s are left and reaches 0 only when the time is out; a negative
    // remainder counts as 0.
    const int seconds = static_cast<int>(std::ceil(std::max(ads->openRemaining(), 0.0f)));
    if (eng::Text* t = kindText.Get()) {
        t->text = rewarded ? "REWARDED" : "INTERSTITIAL";
    }
    if (eng::Text* t = countdownText.Get()) {
        t->text = std::string(rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds);
    }
    // An interstitial hides the control again after a rewarded advert has shown it.
    SetActive(closeButton.Get(), rewarded);
}
