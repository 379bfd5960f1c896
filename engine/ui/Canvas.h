#pragma once

#include "engine/Component.h"

namespace eng {

// The top of an interface tree: everything below it is laid out in the 540x960 canvas and
// drawn over the 3D picture, canvases with a higher sortOrder over those with a lower one. The
// canvases also hand the frame's touches to the controls (see UISystem).
class Canvas : public Behaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override {
        return static_cast<uint8_t>(kFramePhase | kAfterFramePhase);
    }
    [[nodiscard]] const char* TypeName() const override { return "Canvas"; }

    int sortOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;
};

} // namespace eng
