#pragma once
// A hole in a darkening layer, for highlights: the cut-out sits on a child of the layer's
// object and cuts the layer's graphics there. The layer is drawn everywhere except within the
// shape of this element's Image (its sprite's alpha, or the whole rectangle without a sprite),
// and touches inside this element's rectangle pass through the layer to what lies under it.
//
// Fitted to a target element, the cut-out's rectangle is moved and sized onto the target's and
// follows it after every frame; the element's own scale still applies on top, so a scale
// above 1 opens the hole wider around the target.
#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <vector>

namespace eng {

class Graphic;

class CutoutMask : public Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "CutoutMask"; }
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }

    // The element the hole follows (null: it stays where it is).
    Ref<RectTransform> fitTarget;

    // Sets the fit target and fits onto it now.
    void SetFitTarget(RectTransform* target);
    // Moves and sizes this element's rectangle onto the fit target's.
    void Fit();

    // The enabled cut-out that cuts `graphic` (one on a child of its object), or null.
    [[nodiscard]] static const CutoutMask* Cutting(const Graphic& graphic);
    // Whether the canvas point lies in the hole.
    [[nodiscard]] bool Contains(glm::vec2 canvasPoint) const;
    // Appends the hole's shape quads (UIMask::Shape).
    void PopulateShape(std::vector<UIQuad>& quads) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override { Fit(); }
};

} // namespace eng
