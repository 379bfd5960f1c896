#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>

namespace eng {

// An axis-aligned rectangle in canvas pixels (origin top-left, y down).
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    [[nodiscard]] glm::vec2 size() const { return max - min; }
    [[nodiscard]] glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included: a touch on the border of a button presses it.
    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const UIRect&) const = default;
};

// Where an element sits after layout: the map from its local space (origin at its rectangle's
// top-left corner, unscaled pixels) to canvas pixels, its local size, and its pivot in canvas
// pixels. Interface elements scale but do not rotate, so the map is a scale and an offset.
struct UILayout {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 size{0.0f};
    glm::vec2 pivotInCanvas{0.0f};
    [[nodiscard]] glm::vec2 ToCanvas(glm::vec2 local) const { return offset + scale * local; }
    // Local point of a canvas point; a zero scale collapses everything onto the offset.
    [[nodiscard]] glm::vec2 ToLocal(glm::vec2 canvas) const;
    [[nodiscard]] UIRect CanvasRect() const;
};

// The rectangle of an interface element relative to its parent's, as anchors, pivot, position
// and size. The anchors are fractions of the parent's rectangle, (0, 0) its top-left and (1, 1)
// its bottom-right; equal anchors pin the element to one point, spread anchors stretch it with
// the parent. sizeDelta is the size beyond the anchors' span; anchoredPosition moves the pivot
// from the anchors' reference point (y down, like the canvas). The object's Transform scale
// (x, y) scales the element and its children about the pivot; its Transform position is not
// used: the rectangle alone places an element.
//
// The top of a tree is the object with the Canvas: its rectangle is the whole 540x960 canvas
// whatever its fields say. A tree without a canvas lays out against a canvas-sized parent.
class RectTransform final : public Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "RectTransform"; }

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The parent's rectangle, null at the top of a tree.
    [[nodiscard]] RectTransform* ParentRect() const;
    // The layout as of now, computed up the parent chain (cheap; nothing is cached).
    [[nodiscard]] UILayout Layout() const;
    // This element's layout given its parent's.
    [[nodiscard]] UILayout LayoutIn(const UILayout& parent) const;
    [[nodiscard]] static UILayout CanvasLayout();

    [[nodiscard]] UIRect WorldRect() const { return Layout().CanvasRect(); }
    [[nodiscard]] glm::vec2 RectSize() const { return Layout().size; }
    // The pivot in canvas pixels: what tweens and particles treat as the element's position.
    [[nodiscard]] glm::vec2 WorldPosition() const { return Layout().pivotInCanvas; }
    // Moves the pivot to a canvas point by changing anchoredPosition.
    void SetWorldPosition(glm::vec2 canvasPoint);
    // Anchors spread over the whole parent, no margin.
    void Stretch();

    // Set by SafeArea: the anchors then follow the screen's safe area.
    void SetFollowsSafeArea(bool value) { _followsSafeArea = value; }
    [[nodiscard]] bool followsSafeArea() const { return _followsSafeArea; }

private:
    bool _followsSafeArea = false;
};

} // namespace eng
