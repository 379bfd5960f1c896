#pragma once
// A fading ribbon behind a moving object (a released object's flight to the grinder): it keeps
// the object's positions of the last `time` seconds; the renderer draws them as a strip whose
// colour and width follow the gradient and the width curve from head (0) to tail (1).
#include <deque>
#include <glm/vec3.hpp>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

class TrailRenderer : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "TrailRenderer"; }

    struct Point {
        glm::vec3 position{0.0f};
        double time = 0.0;
    };

    std::string material;
    float time = 0.3f;
    eng::Gradient colorGradient;
    eng::AnimationCurve widthCurve;

    [[nodiscard]] const std::deque<Point>& points() const { return _points; }

    void OnAfterFrame() override {
        const double now = eng::Time::time();
        _points.push_front({transform().position(), now});
        while (!_points.empty() && now - _points.back().time > static_cast<double>(time)) {
            _points.pop_back();
        }
    }
    void OnDisable() override { _points.clear(); }

private:
    std::deque<Point> _points;
};
