#pragma once
// A fading ribbon behind a moving object (a released object's flight to the grinder): each
// frame it lays its object's position into the engine trail it is, which keeps the last `time`
// seconds of them; the renderer draws the strip with its gradient and width curve.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/graphics/TrailRenderer.h"

class TrailRenderer : public eng::TrailRenderer {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "TrailRenderer"; }

    void OnAfterFrame() override { AddPoint(transform().position(), eng::Time::time()); }
    void OnDisable() override { Clear(); }
};
