#pragma once
// A text that floats in the world (the hole's "+" money text): the engine text mesh it is
// carries its string, colour and size to the renderer. Pooled texts end every tween on them
// when they go back to the pool, so a recycled text never finishes an old animation.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/graphics/TextMesh.h"

class FloatingText : public eng::TextMesh {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "FloatingText"; }

    void OnDisable() override { eng::Tweens::Kill(gameObject()); }
};
