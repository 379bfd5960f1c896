#pragma once
// A ribbon left behind a moving object, as data for the renderer: world points, newest first,
// each with the time it was laid down, and how the strip looks from its head (0) to its tail
// (1). Whoever owns the trail adds the points (once a frame, usually); points older than
// `time` seconds fall off as new ones come. The renderer turns the strip towards the camera.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/EnabledSet.h"

#include <deque>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace eng {

class TrailRenderer : public Behaviour {
public:
    // Read by the renderer; it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "TrailRenderer"; }
    // Every enabled one on an active object, for the renderer's walk.
    static EnabledSet<TrailRenderer>& Enabled() { return EnabledSet<TrailRenderer>::OfType(); }

    struct Point {
        glm::vec3 position{0.0f};
        double time = 0.0;
    };

    std::string material;
    float time = 0.3f; // seconds a point lives
    eng::Gradient colorGradient;
    // Width along the strip; while it has no keys the width runs linearly from startWidth
    // to endWidth.
    eng::AnimationCurve widthCurve;
    float startWidth = 0.5f;
    float endWidth = 0.0f;

    [[nodiscard]] const std::deque<Point>& points() const { return _points; }

    // Lays a point at the head and drops the points older than `time` at `now`.
    void AddPoint(const glm::vec3& position, double now);
    void Clear() { _points.clear(); }

    // Width and colour at a place along the strip, 0 at the head, 1 at the tail.
    [[nodiscard]] float WidthAt(float along) const;
    [[nodiscard]] glm::vec4 ColorAt(float along) const { return colorGradient.Evaluate(along); }

private:
    std::deque<Point> _points;

protected:
    void OnEnabledStateChanged(bool enabled) final {
        if (enabled) {
            Enabled().Add(*this);
        } else {
            Enabled().Remove(*this);
        }
    }
};

} // namespace eng
