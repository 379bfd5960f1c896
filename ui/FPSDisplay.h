#pragma once
// The smoothed frame rate in a corner of the screen, "(60 fps)", drawn as an immediate-mode
// label. The average follows the unscaled frame time, so it keeps running while the game is
// paused; it starts from 0, so the first frames show very high rates. The debug overlay's lines
// (eng::DebugLines) show while the label does.
#include "engine/Component.h"
#include "engine/ui/ImmediateGUI.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

class FPSDisplay : public eng::Behaviour, public eng::IImmediateGUI {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "FPSDisplay"; }

    int32_t _fontSize = 24;
    glm::vec4 _textColor{1.0f};
    glm::vec4 _textRect{20.0f, 20.0f, 200.0f, 20.0f}; // x, y, width, height in canvas pixels

    [[nodiscard]] float deltaTime() const { return _deltaTime; }
    [[nodiscard]] const std::string& text() const { return _text; }
    // "(N fps)" for a rate, rounded half away from zero.
    [[nodiscard]] static std::string Format(float framesPerSecond);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnGUI() override;

private:
    float _deltaTime = 0.0f;
    std::string _text;
    eng::GUIStyle _style;
};
