/*
 * Computes where an element lands on the canvas from its anchors, pivot, size and scale. Layout
 * climbs the parents to a Canvas or the top of the tree, then each LayoutIn on the way back turns
 * the parent's layout into the child's. SetWorldPosition runs the same pivot formula backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace eng {

namespace {
// Gives zero instead of infinity or NaN for a divisor near zero, such as the scale of an element
// shrunk to nothing.
float SafeDivide(float value, float by) {
    return std::abs(by) < 1e-12f ? 0.0f : value / by;
}
} // namespace

glm::vec2 UILayout::ToLocal(glm::vec2 canvas) const {
    return {SafeDivide(canvas.x - offset.x, scale.x), SafeDivide(canvas.y - offset.y, scale.y)};
}

UIRect UILayout::CanvasRect() const {
    const glm::vec2 a = ToCanvas(glm::vec2(0.0f));
    const glm::vec2 b = ToCanvas(size);
    // Under a negative scale the mapped bottom-right corner comes before the top-left one, so the
    // corners are sorted again; Contains needs min below max.
    return {glm::min(a, b), glm::max(a, b)};
}

RectTransform* RectTransform::ParentRect() const {
    if (gameObject()->GetComponent<Canvas>()) {
        return nullptr;
    }
    // Objects without a RectTransform are passed over: their children lay out against the nearest
    // rectangle above, and the scale of the skipped object plays no part.
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        if (auto* rect = p->gameObject()->GetComponent<RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

UILayout RectTransform::CanvasLayout() {
    UILayout root;
    root.size = UIScreen::kReferenceResolution;
    root.pivotInCanvas = root.size * 0.5f;
    return root;
}

UILayout RectTransform::Layout() const {
    if (gameObject()->GetComponent<Canvas>()) {
        return CanvasLayout();
    }
    const RectTransform* parent = ParentRect();
    return LayoutIn(parent ? parent->Layout() : CanvasLayout());
}

UILayout RectTransform::LayoutIn(const UILayout& parent) const {
    if (gameObject()->GetComponent<Canvas>()) {
        return CanvasLayout();
    }
    glm::vec2 aMin = anchorMin, aMax = anchorMax, delta = sizeDelta, position = anchoredPosition;
    if (_followsSafeArea) {
        // The safe area is a canvas rectangle; expressed in the parent's space it becomes anchors.
        const glm::vec4 safe = UIScreen::SafeAreaInCanvas();
        const glm::vec2 lo = parent.ToLocal({safe.x, safe.y});
        const glm::vec2 hi = parent.ToLocal({safe.x + safe.z, safe.y + safe.w});
        // Dividing by the parent's size turns local pixels into anchor fractions: in a 540x960
        // parent that fills the canvas, a safe area starting at y 48 gives aMin.y 0.05.
        aMin = {SafeDivide(lo.x, parent.size.x), SafeDivide(lo.y, parent.size.y)};
        aMax = {SafeDivide(hi.x, parent.size.x), SafeDivide(hi.y, parent.size.y)};
        delta = glm::vec2(0.0f);
        position = glm::vec2(0.0f);
    }
    const glm::vec2 lo = aMin * parent.size;
    const glm::vec2 hi = aMax * parent.size;
    UILayout out;
    out.size = (hi - lo) + delta;
    // With an unscaled 540-wide parent at the origin, anchors and pivot 0.5, width 100 and
    // position 20, the pivot lands at 290 and the left edge at 240. At scale 2 the left edge moves
    // to 190 while the pivot stays at 290.
    const glm::vec2 pivotInParent = lo + (hi - lo) * pivot + position;
    const glm::vec3 s3 = transform().localScale();
    const glm::vec2 s(s3.x, s3.y);
    out.scale = parent.scale * s;
    out.offset = parent.ToCanvas(pivotInParent - s * out.size * pivot);
    out.pivotInCanvas = parent.ToCanvas(pivotInParent);
    return out;
}

void RectTransform::SetWorldPosition(glm::vec2 canvasPoint) {
    const RectTransform* parent = ParentRect();
    const UILayout p = parent ? parent->Layout() : CanvasLayout();
    const glm::vec2 lo = anchorMin * p.size;
    const glm::vec2 hi = anchorMax * p.size;
    // This is LayoutIn's pivot formula solved for the position. The element's own size and scale
    // do not enter, because both act around the pivot.
    anchoredPosition = p.ToLocal(canvasPoint) - (lo + (hi - lo) * pivot);
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

} // namespace eng
