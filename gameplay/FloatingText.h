#pragma once
// A text that floats in the world (the hole's "+" money text): its string, colour and size are
// what the renderer draws, facing along its object's forward axis. Pooled texts end every tween
// on them when they go back to the pool, so a recycled text never finishes an old animation.
#include <glm/vec4.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "framework/MurnMonoBehaviour.h"

class FloatingText : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "FloatingText"; }

    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 1.0f;  // world units per line

    void OnDisable() override { eng::Tweens::Kill(gameObject()); }
};
