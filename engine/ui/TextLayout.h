#pragma once

#include "engine/ui/FontAtlas.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class UIQuadSink;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float fontSize = 32.0f; // pixel height of the font's em box
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // break lines at spaces to fit the width; '\n' always breaks
    float lineSpacing = 1.0f;
};

// Lays text out in a rectangle with the font atlas's glyphs: lines, alignment, wrapping.
class TextLayout {
public:
    struct Line {
        std::size_t begin = 0, end = 0; // code point range, without the breaking space
        float width = 0.0f;
    };

    // The lines text breaks into within maxWidth (wrapping per style).
    [[nodiscard]] static std::vector<Line> BreakLines(const std::u32string& text, const TextStyle& style,
                                                      float maxWidth);
    // Width of the widest line and height of the block.
    [[nodiscard]] static glm::vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth);
    // The largest font size from style.fontSize down to minSize (whole pixels) at which the text
    // fits the box; minSize when none does.
    [[nodiscard]] static float FitFontSize(std::string_view utf8, const TextStyle& style, glm::vec2 box,
                                           float minSize);
    // Appends one quad per visible glyph, laid out in the local rectangle [min, max], moved by
    // `offset` (outlines and shadows draw the same text again, shifted).
    static void Emit(const std::u32string& text, const TextStyle& style, glm::vec2 min, glm::vec2 max,
                     glm::vec4 color, glm::vec2 offset, UIQuadSink& sink);

private:
    [[nodiscard]] static float LineHeight(const TextStyle& style);
    [[nodiscard]] static float BlockHeight(const TextStyle& style, std::size_t lines);
};

} // namespace eng
