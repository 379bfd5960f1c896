/*
 * Draws a string as glyph quads, leaving line breaking and placement to TextLayout. Populate
 * settles the font size, emits any shadow or outline copies and then the text itself, using the
 * same size and rectangle for each pass so that the copies line up.
 */
#include "engine/ui/Text.h"

#include "engine/GameObject.h"

namespace eng {

float Text::EffectiveFontSize() const {
    if (!bestFit) {
        return style.fontSize;
    }
    const RectTransform* rect = rectTransform();
    // Without a rectangle the box is practically unlimited, so the size is not shrunk to fit.
    const glm::vec2 box = rect ? rect->RectSize() : glm::vec2(1e9f);
    return TextLayout::FitFontSize(text, style, box, minFontSize);
}

void Text::Populate(UIQuadSink& sink) {
    if (text.empty()) {
        return;
    }
    const glm::vec2 size = sink.layout().size;
    TextStyle s = style;
    if (bestFit) {
        s.fontSize = TextLayout::FitFontSize(text, style, size, minFontSize);
    }
    const std::u32string codePoints = FontAtlas::DecodeUtf8(text);
    const glm::vec4 main = DrawColor(sink);
    glm::vec4 shade = effectColor;
    // Fading the text fades its effect too: an effect alpha of 0.5 under a text alpha of 0.4 gives
    // 0.2.
    shade.a *= main.a;
    if (effect == Effect::Shadow) {
        TextLayout::Emit(codePoints, s, glm::vec2(0.0f), size, shade, effectDistance, sink);
    } else if (effect == Effect::Outline) {
        const glm::vec2 d = effectDistance;
        // Eight shifted copies, one per side and corner, make up the outline.
        for (const glm::vec2 o :
             {glm::vec2(-d.x, -d.y), glm::vec2(0.0f, -d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, 0.0f),
              glm::vec2(d.x, 0.0f), glm::vec2(-d.x, d.y), glm::vec2(0.0f, d.y), glm::vec2(d.x, d.y)}) {
            TextLayout::Emit(codePoints, s, glm::vec2(0.0f), size, shade, o, sink);
        }
    }
    // Emitted after the effect copies, so the text's quads follow theirs in the sink.
    TextLayout::Emit(codePoints, s, glm::vec2(0.0f), size, main, glm::vec2(0.0f), sink);
}

} // namespace eng
