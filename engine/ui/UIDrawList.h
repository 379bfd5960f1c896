#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

// How a quad takes part in a cut-out (CutoutMask.h): the shape of the hole (drawn into no
// colour, only marking where the hole is), or a quad of the darkened graphic around it (drawn
// only outside the hole of the shape quads just before it).
enum class UIMask : uint8_t { None, Shape, Cut };

// One textured, tinted rectangle of the interface. The renderer draws the quads of a frame in
// list order with alpha blending, over the 3D picture; the interface tree and immediate-mode
// labels are its only producers.
struct UIQuad {
    glm::vec2 min, max;     // logical pixels of the 540x960 canvas, origin top-left, y down
    glm::vec2 uvMin, uvMax; // texture coordinates; (0,0) is the texture's first row
    glm::vec4 color;        // straight (not premultiplied) RGBA tint
    int texture;            // 0 = white, 1 = the font atlas, >= 2 a render texture or image id
    UIMask mask = UIMask::None;
};

// The interface's picture of one frame. Current() lays out every canvas and rebuilds the list
// from the live interface tree each time it is called, so a call from the engine's draw hook
// (after every frame and after-frame step) sees the frame's final state; headless tests call it
// whenever they want to look. Texture ids >= 2 resolve through UITextures (UITextures.h), which
// also queues the render-texture captures the renderer makes before drawing the list.
struct UIDrawList {
    std::vector<UIQuad> quads; // in drawing order
    // Window size in physical pixels the list was laid out for, and the letterboxed viewport
    // (in physical pixels, origin top-left) that the 540x960 canvas maps onto.
    glm::vec2 screenSize{540.0f, 960.0f};
    glm::vec4 viewport{0.0f, 0.0f, 540.0f, 960.0f}; // x, y, width, height

    static UIDrawList& Current();
};

} // namespace eng
