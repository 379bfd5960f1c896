#pragma once

#include "engine/Component.h"

namespace eng {

// Fades a whole subtree and switches its touch handling: alpha multiplies into every graphic
// below; a group that is not interactable disables the selectables below; one that does not
// block raycasts lets touches through all of its graphics.
class CanvasGroup : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "CanvasGroup"; }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace eng
