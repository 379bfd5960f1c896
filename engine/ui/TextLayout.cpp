/*
 * Breaks text into lines, measures it and places its glyphs as quads. BreakLines is the common
 * base: Measure takes the widest line and the block height from it, FitFontSize repeats Measure at
 * falling sizes, and Emit positions the same lines in a rectangle. Glyph metrics come from the
 * shared FontAtlas at its bake size and are scaled to the style's font size.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace eng {

namespace {

FontAtlas::Face FaceOf(const TextStyle& style) {
    return style.bold ? FontAtlas::Face::Bold : FontAtlas::Face::Regular;
}

float Scale(const TextStyle& style) {
    return style.fontSize / FontAtlas::bakeSize;
}

float Advance(FontAtlas& atlas, char32_t cp, char32_t next, FontAtlas::Face face) {
    float a = atlas.GetGlyph(cp, face).advance;
    // A next of 0 marks the end of the range, where there is no pair to kern.
    if (next) {
        a += atlas.Kerning(cp, next, face);
    }
    return a;
}

float RangeWidth(const std::u32string& text, std::size_t begin, std::size_t end, const TextStyle& style) {
    FontAtlas& atlas = FontAtlas::Get();
    const FontAtlas::Face face = FaceOf(style);
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        // Kerning stops at the range's end, just as it does in Emit, so the measured width agrees
        // with how far the pen moves and alignment stays exact.
        w += Advance(atlas, text[i], i + 1 < end ? text[i + 1] : 0, face);
    }
    return w * Scale(style);
}

} // namespace

float TextLayout::LineHeight(const TextStyle& style) {
    FontAtlas& atlas = FontAtlas::Get();
    const FontAtlas::Face face = FaceOf(style);
    return (atlas.Ascent(face) - atlas.Descent(face) + atlas.LineGap(face)) * Scale(style) *
           style.lineSpacing;
}

float TextLayout::BlockHeight(const TextStyle& style, std::size_t lines) {
    if (lines == 0) {
        return 0.0f;
    }
    FontAtlas& atlas = FontAtlas::Get();
    const FontAtlas::Face face = FaceOf(style);
    // The last line adds no line gap or spacing. With ascent 24, descent -6, gap 2 and both scale
    // and spacing 1, three lines take 2 * 32 + 30 = 94.
    return static_cast<float>(lines - 1) * LineHeight(style) +
           (atlas.Ascent(face) - atlas.Descent(face)) * Scale(style);
}

std::vector<TextLayout::Line> TextLayout::BreakLines(const std::u32string& text, const TextStyle& style,
                                                     float maxWidth) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // The <= lets an empty text yield one empty line, and a text ending in '\n' a blank last line.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        // One paragraph: greedy fill, breaking at the last space that still fits.
        std::size_t lineBegin = start;
        while (true) {
            const float whole = RangeWidth(text, lineBegin, end, style);
            // The 0.01 absorbs float rounding, so text given exactly its own measured width does
            // not wrap.
            if (!style.wrap || whole <= maxWidth + 0.01f) {
                lines.push_back({lineBegin, end, whole});
                break;
            }
            std::size_t breakAt = std::u32string::npos;
            // Keeps the last space whose preceding text fits. With every character 1 wide and
            // maxWidth 5, "aa bb cc" breaks at index 5, giving "aa bb" and "cc". A space at
            // lineBegin is passed over, as breaking there would produce an empty line.
            for (std::size_t i = lineBegin; i < end; ++i) {
                if (text[i] == U' ' && i > lineBegin &&
                    RangeWidth(text, lineBegin, i, style) <= maxWidth + 0.01f) {
                    breakAt = i;
                }
            }
            if (breakAt == std::u32string::npos) {
                // A word longer than the line: it overflows rather than being cut.
                breakAt = text.find(U' ', lineBegin + 1);
                // The search may run past this paragraph, so a space at or beyond end counts as
                // none and the rest becomes its last line.
                if (breakAt == std::u32string::npos || breakAt >= end) {
                    lines.push_back({lineBegin, end, whole});
                    break;
                }
            }
            lines.push_back({lineBegin, breakAt, RangeWidth(text, lineBegin, breakAt, style)});
            // Skips the breaking space. As breakAt is greater than lineBegin, each round moves
            // forward and the loop ends.
            lineBegin = breakAt + 1;
        }
        start = end + 1;
    }
    return lines;
}

glm::vec2 TextLayout::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
    const std::u32string text = FontAtlas::DecodeUtf8(utf8);
    const auto lines = BreakLines(text, style, maxWidth);
    float w = 0.0f;
    for (const Line& l : lines) {
        w = std::max(w, l.width);
    }
    return {w, BlockHeight(style, lines.size())};
}

float TextLayout::FitFontSize(std::string_view utf8, const TextStyle& style, glm::vec2 box, float minSize) {
    TextStyle s = style;
    while (s.fontSize > minSize) {
        const glm::vec2 size = Measure(utf8, s, box.x);
        if (size.x <= box.x + 0.01f && size.y <= box.y + 0.01f) {
            return s.fontSize;
        }
        // Lines are broken again at each size, since smaller text wraps differently. From 12.5
        // with a minimum of 10 the sizes tried are 12.5, 11.5 and 10.5; then 10 is returned
        // without measuring.
        s.fontSize = std::max(minSize, s.fontSize - 1.0f);
    }
    return minSize;
}

void TextLayout::Emit(const std::u32string& text, const TextStyle& style, glm::vec2 min, glm::vec2 max,
                      glm::vec4 color, glm::vec2 offset, UIQuadSink& sink) {
    FontAtlas& atlas = FontAtlas::Get();
    const FontAtlas::Face face = FaceOf(style);
    const float scale = Scale(style);
    const auto lines = BreakLines(text, style, max.x - min.x);
    const float block = BlockHeight(style, lines.size());
    // Column and row come from the order of TextAnchor, three per row: MiddleRight is 5, so column
    // 2 and row 1. Reordering that enum would break the alignment.
    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    float top = min.y;
    if (row == 1) {
        // A block taller than the rectangle sticks out equally above and below.
        top = (min.y + max.y - block) * 0.5f;
    } else if (row == 2) {
        top = max.y - block;
    }
    const float lineHeight = LineHeight(style);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = min.x;
        if (column == 1) {
            x = (min.x + max.x - line.width) * 0.5f;
        } else if (column == 2) {
            x = max.x - line.width;
        }
        const float baseline = top + atlas.Ascent(face) * scale + static_cast<float>(li) * lineHeight;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const FontAtlas::Glyph glyph = atlas.GetGlyph(text[i], face); // a copy: the atlas may grow
            // Glyphs without width, such as a space, add no quad, but the pen still advances
            // below.
            if (glyph.size.x > 0.0f) {
                // The offset is applied after layout, so shifted copies keep the same line breaks.
                const glm::vec2 a = glm::vec2(x, baseline) + glyph.offset * scale + offset;
                sink.Add(a, a + glyph.size * scale, glyph.uvMin, glyph.uvMax, color, 1);
            }
            x += Advance(atlas, text[i], i + 1 < line.end ? text[i + 1] : 0, face) * scale;
        }
    }
}

} // namespace eng
