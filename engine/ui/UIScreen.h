#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng {

// The window the 540x960 canvas is shown in. The canvas keeps its logical size whatever the
// window: it is scaled uniformly to fit and centred, with bars on the two sides that are too
// long (letterboxing). The window layer reports the window size and the device's safe area
// (the part not under a notch or a rounded corner); headless runs keep the defaults, a window
// exactly the canvas's size with no unsafe border.
class UIScreen {
public:
    static constexpr glm::vec2 kReferenceResolution{540.0f, 960.0f};

    // In physical pixels. Sizes below one pixel are taken as one.
    static void SetWindowSize(glm::vec2 size);
    [[nodiscard]] static glm::vec2 WindowSize();
    // Safe area of the window, (x, y, width, height) in physical pixels from the top-left;
    // the whole window unless set. Cleared by SetWindowSize.
    static void SetSafeArea(glm::vec4 rect);
    static void Reset();

    // Logical pixel to physical pixel factor.
    [[nodiscard]] static float Scale();
    // Where the canvas lands in the window: (x, y, width, height) in physical pixels.
    [[nodiscard]] static glm::vec4 Viewport();
    // Physical window pixel to logical canvas pixel and back; points in the bars map outside
    // [0, 540] x [0, 960].
    [[nodiscard]] static glm::vec2 WindowToCanvas(glm::vec2 window);
    [[nodiscard]] static glm::vec2 CanvasToWindow(glm::vec2 canvas);
    // The safe area in canvas pixels (x, y, width, height), clipped to the canvas.
    [[nodiscard]] static glm::vec4 SafeAreaInCanvas();

private:
    static inline glm::vec2 s_window = kReferenceResolution;
    static inline bool s_hasSafeArea = false;
    static inline glm::vec4 s_safe{0.0f};
};

} // namespace eng
