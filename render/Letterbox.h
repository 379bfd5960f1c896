#pragma once
// Where the game's 9:16 picture sits inside a window of any size, and how window positions map
// back into the picture's logical 540x960 pixels. The window layer uses it for pointer input,
// the renderer for its viewport; both agree because both use this.
#include <glm/vec2.hpp>

namespace eng::render {

// A rectangle of physical (drawable) pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest 9:16 rectangle centred in a drawable of the given size (bars left/right or
// top/bottom). A drawable with no area gives an empty rectangle.
[[nodiscard]] PixelRect LetterboxRect(int drawableWidth, int drawableHeight);

// A point in window coordinates (the units of mouse events, which differ from drawable pixels
// on high-DPI screens) to logical picture pixels. Points over the bars are clamped to the
// picture's edge, so a drag that leaves the picture keeps steering.
[[nodiscard]] glm::vec2 WindowToLogical(glm::vec2 windowPoint, glm::ivec2 windowSize,
                                        glm::ivec2 drawableSize);

} // namespace eng::render
