#pragma once
// A small banner across the screen, under the HUD, while the newest save of the player's progress
// has failed (a full disk, a folder that cannot be written). The record on disk stays the last
// one that was saved whole; the game keeps playing and tries again at the next save moment, and
// the banner goes once a save succeeds. It reads the store's outcome each frame and never
// writes anything itself.
#include "engine/Component.h"
#include "engine/ui/ImmediateGUI.h"

#include <string>

class SaveFailedBanner : public eng::Behaviour, public eng::IImmediateGUI {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "SaveFailedBanner"; }

    // The banner's words for a store failure: the headline and the system's reason.
    [[nodiscard]] static std::string Format(const std::string& storeError);

    // Empty while the last save went well.
    [[nodiscard]] const std::string& text() const { return _text; }
    [[nodiscard]] bool showing() const { return !_text.empty(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnGUI() override;

private:
    std::string _text;
    eng::GUIStyle _style;
};
