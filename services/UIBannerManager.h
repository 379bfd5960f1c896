#pragma once
// The banner's placeholder area in the canvas (and its safe-area twin), shown once the wrapper
// reports a loaded banner. Headless runs have no canvas: the objects are then unset and only
// the requested state is kept.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/Singleton.h"

class UIBannerManager : public Murn::Singleton<UIBannerManager> {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "UIBannerManager"; }

    eng::Ref<eng::GameObject> banner;
    eng::Ref<eng::GameObject> bannerSafe;

    // Sets both areas active or inactive (those that exist) and remembers the state.
    void SetBanner(bool active);
    // The state of the last SetBanner; false before any.
    [[nodiscard]] bool bannerActive() const { return _bannerActive; }

private:
    bool _bannerActive = false;
};
