/*
 * Fits the logical picture into a drawable and maps window points back through that same
 * rectangle, so both directions share one rounding.
 */
#include "render/Letterbox.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace eng::render {

PixelRect LetterboxRect(int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        return {};
    }
    const double logicalW = Input::kLogicalSize.x, logicalH = Input::kLogicalSize.y;
    // The tighter side sets the scale: 1920x1080 gives min(3.56, 1.125), so 607.5 rounds to 608
    // wide, 1080 high, starting at x 656.
    const double scale = std::min(drawableWidth / logicalW, drawableHeight / logicalH);
    // Rounded, then never wider than the drawable: 9:16 rarely divides a window exactly.
    const int w = std::clamp(static_cast<int>(std::lround(logicalW * scale)), 1, drawableWidth);
    const int h = std::clamp(static_cast<int>(std::lround(logicalH * scale)), 1, drawableHeight);
    return {(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

glm::vec2 WindowToLogical(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) {
        return glm::vec2(0.0f);
    }
    const PixelRect r = LetterboxRect(drawableSize.x, drawableSize.y);
    if (r.width == 0) {
        return glm::vec2(0.0f);
    }
    // Mouse units become drawable pixels first: in a 960x540 window with a 1920x1080 drawable,
    // (480, 270) becomes (960, 540) and ends as logical (270, 480).
    const glm::vec2 pixel = windowPoint * (glm::vec2(drawableSize) / glm::vec2(windowSize));
    glm::vec2 logical{
        (pixel.x - static_cast<float>(r.x)) / static_cast<float>(r.width) * Input::kLogicalSize.x,
        (pixel.y - static_cast<float>(r.y)) / static_cast<float>(r.height) * Input::kLogicalSize.y};
    return glm::clamp(logical, glm::vec2(0.0f), Input::kLogicalSize);
}

} // namespace eng::render
