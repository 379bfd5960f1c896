#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace eng {

// A text in its element's rectangle (UTF-8), with alignment, wrapping, an optional shrink to
// fit, and an outline or a drop shadow. Texts catch no touches unless made raycast targets.
class Text : public Graphic {
public:
    enum class Effect { None, Outline, Shadow };

    [[nodiscard]] const char* TypeName() const override { return "Text"; }

    Text() { raycastTarget = false; }

    std::string text;
    TextStyle style;
    // With bestFit the size shrinks from style.fontSize down to minFontSize until the text fits.
    bool bestFit = false;
    float minFontSize = 10.0f;
    Effect effect = Effect::None;
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // Outline thickness, or the shadow's offset, in pixels (y down).
    glm::vec2 effectDistance{2.0f, 2.0f};

    // The font size used when drawn now (after bestFit).
    [[nodiscard]] float EffectiveFontSize() const;
    void Populate(UIQuadSink& sink) override;
};

} // namespace eng
