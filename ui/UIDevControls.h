#pragma once
// Developer controls of the interface: the objects listed in devObjects (the HUD's success,
// add-money and spawn-key controls) exist only in a run started with --dev; the frame-rate
// label shows with --dev and F3 toggles it in any run.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

class UIDevControls : public eng::Behaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UIDevControls"; }

    // Set by the app from --dev before the game scene loads.
    static inline bool DevMode = false;

    std::vector<eng::Ref<eng::GameObject>> devObjects;
    eng::Ref<eng::GameObject> fpsDisplay;

    void OnCreate() override;
    void OnFrame() override;
};
