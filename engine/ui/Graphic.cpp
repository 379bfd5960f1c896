/*
 * Turns rectangles in an element's local space into canvas-pixel quads and answers the default hit
 * test. Add maps both corners through the sink's layout and passes them to AddCanvas, which drops
 * invisible quads, puts the corners in order and appends to the caller's vector.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"

#include <glm/common.hpp>

namespace eng {

void UIQuadSink::Add(glm::vec2 localMin, glm::vec2 localMax, glm::vec2 uvMin, glm::vec2 uvMax,
                     glm::vec4 color, int texture) {
    AddCanvas(_layout.ToCanvas(localMin), _layout.ToCanvas(localMax), uvMin, uvMax, color, texture);
}

void UIQuadSink::AddCanvas(glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color,
                           int texture) {
    if (color.a <= 0.0f) {
        return;
    }
    // A negative scale mirrors: keep min below max and mirror the texture with it.
    if (a.x > b.x) {
        std::swap(a.x, b.x);
        std::swap(uvA.x, uvB.x);
    }
    if (a.y > b.y) {
        std::swap(a.y, b.y);
        std::swap(uvA.y, uvB.y);
    }
    // Tested after the swaps, so a mirrored quad survives and one with no width or height is
    // dropped.
    if (b.x - a.x <= 0.0f || b.y - a.y <= 0.0f) {
        return;
    }
    _quads.push_back(UIQuad{a, b, uvA, uvB, color, texture});
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

bool Graphic::HitTest(glm::vec2 canvasPoint, const UILayout& layout) const {
    const UIRect r = layout.CanvasRect();
    // Contains includes the edges, so without the size tests a collapsed rectangle would still
    // catch a point exactly on it.
    return r.size().x > 0.0f && r.size().y > 0.0f && r.Contains(canvasPoint);
}

} // namespace eng
