/*
 * Holds the window size and safe area in static members and works out scale, viewport and
 * conversions from them on each call, so a resize leaves nothing stale to refresh.
 */
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <glm/common.hpp>

namespace eng {

void UIScreen::SetWindowSize(glm::vec2 size) {
    s_window = glm::max(size, glm::vec2(1.0f));
    // A safe area describes one particular window size, so it has to be set again after each
    // resize.
    s_hasSafeArea = false;
}

glm::vec2 UIScreen::WindowSize() {
    return s_window;
}

void UIScreen::SetSafeArea(glm::vec4 rect) {
    s_safe = rect;
    s_hasSafeArea = true;
}

void UIScreen::Reset() {
    s_window = kReferenceResolution;
    s_hasSafeArea = false;
}

float UIScreen::Scale() {
    // The smaller ratio makes both axes fit: a 1080x2400 window gives min(2, 2.5) = 2, a 1080x1920
    // picture with bars of 240 pixels above and below.
    return std::min(s_window.x / kReferenceResolution.x, s_window.y / kReferenceResolution.y);
}

glm::vec4 UIScreen::Viewport() {
    const glm::vec2 size = kReferenceResolution * Scale();
    const glm::vec2 origin = (s_window - size) * 0.5f;
    return {origin.x, origin.y, size.x, size.y};
}

glm::vec2 UIScreen::WindowToCanvas(glm::vec2 window) {
    const glm::vec4 v = Viewport();
    return (window - glm::vec2(v.x, v.y)) / Scale();
}

glm::vec2 UIScreen::CanvasToWindow(glm::vec2 canvas) {
    const glm::vec4 v = Viewport();
    return glm::vec2(v.x, v.y) + canvas * Scale();
}

glm::vec4 UIScreen::SafeAreaInCanvas() {
    if (!s_hasSafeArea) {
        return {0.0f, 0.0f, kReferenceResolution.x, kReferenceResolution.y};
    }
    const glm::vec2 a =
        glm::clamp(WindowToCanvas({s_safe.x, s_safe.y}), glm::vec2(0.0f), kReferenceResolution);
    const glm::vec2 b = glm::clamp(WindowToCanvas({s_safe.x + s_safe.z, s_safe.y + s_safe.w}),
                                   glm::vec2(0.0f), kReferenceResolution);
    return {a.x, a.y, std::max(0.0f, b.x - a.x), std::max(0.0f, b.y - a.y)};
}

} // namespace eng
