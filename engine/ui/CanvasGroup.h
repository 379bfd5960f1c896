#pragma once

#include "engine/Component.h"

namespace eng {

// Fades a whole subtree and switches its touch handling: alpha multiplies into every graphic
// below; a group that is not interactable disables the selectables below; one that does not
// block raycasts lets touches through all of its graphics.
class CanvasGroup : public Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "CanvasGroup"; }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Pins its element to the screen's safe area (the part a notch or a rounded corner does not
// cover), whatever its own anchors say, for as long as it is enabled.
class SafeArea : public Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "SafeArea"; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
