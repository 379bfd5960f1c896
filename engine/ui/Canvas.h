#pragma once

#include "engine/Component.h"

namespace eng {

// The top of an interface tree: everything below it is laid out in the 540x960 canvas and
// drawn over the 3D picture, canvases with a higher sortOrder over those with a lower one. The
// canvases also hand the frame's touches to the controls (see UISystem).
class Canvas : public Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "Canvas"; }

    int sortOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;
};

} // namespace eng
