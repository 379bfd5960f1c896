#pragma once

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

// Collects the quads of one graphic, mapping local rectangles to canvas pixels.
class UIQuadSink {
public:
    UIQuadSink(std::vector<UIQuad>& quads, const UILayout& layout, float alpha)
        : _quads(quads), _layout(layout), _alpha(alpha) {}
    // A local rectangle (origin at the element's top-left corner) with its uv corners.
    void Add(glm::vec2 localMin, glm::vec2 localMax, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
             int texture);
    // A rectangle already in canvas pixels (immediate-mode drawing, the joystick).
    void AddCanvas(glm::vec2 canvasMin, glm::vec2 canvasMax, glm::vec2 uvMin, glm::vec2 uvMax,
                   glm::vec4 color, int texture);
    [[nodiscard]] const UILayout& layout() const { return _layout; }
    [[nodiscard]] float alpha() const { return _alpha; }

private:
    std::vector<UIQuad>& _quads;
    const UILayout& _layout;
    float _alpha;
};

// Base of everything that draws in the interface tree. A graphic draws within its object's
// rectangle in tree order (parents before children, children in order) and, as a raycast
// target, catches touches there: the topmost target under a touch is what the touch hits.
class Graphic : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // The look a selectable gives its target graphic (pressed, disabled), multiplied in.
    glm::vec4 stateTint{1.0f};

    [[nodiscard]] RectTransform* rectTransform() const;
    // Appends this graphic's quads; `sink` already holds the group alpha of its parents.
    virtual void Populate(UIQuadSink& sink) = 0;
    // Whether a canvas point falls on this graphic (its rectangle unless overridden).
    [[nodiscard]] virtual bool HitTest(glm::vec2 canvasPoint, const UILayout& layout) const;

protected:
    [[nodiscard]] glm::vec4 DrawColor(const UIQuadSink& sink) const {
        glm::vec4 c = color * stateTint;
        c.a *= sink.alpha();
        return c;
    }
};

} // namespace eng
