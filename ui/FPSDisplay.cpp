/*
 * Averages the frame time in OnFrame and formats it as text for OnGUI to draw, while enabling and
 * disabling control both the label and the debug lines.
 */
#include "ui/FPSDisplay.h"

#include "engine/Engine.h"
#include "engine/graphics/DebugLines.h"

#include <cmath>

std::string FPSDisplay::Format(float framesPerSecond) {
    // Infinity and NaN are handled first because converting them to an integer is undefined.
    if (std::isinf(framesPerSecond)) {
        return "(\u221E fps)";
    }
    if (std::isnan(framesPerSecond)) {
        return "(NaN fps)";
    }
    return "(" + std::to_string(static_cast<long long>(std::round(static_cast<double>(framesPerSecond)))) +
           " fps)";
}

// The debug overlay of a development run shows and hides with the label (F3 toggles both).
void FPSDisplay::OnEnable() {
    eng::GUI::Register(this, this);
    eng::DebugLines::Get().visible = true;
}

void FPSDisplay::OnDisable() {
    eng::GUI::Unregister(this);
    eng::DebugLines::Get().visible = false;
}

void FPSDisplay::OnFrame() {
    // Closes a tenth of the gap each frame, which smooths out single slow frames.
    _deltaTime += (eng::Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
    _text = Format(1.0f / _deltaTime);
}

void FPSDisplay::OnGUI() {
    _style.fontSize = _fontSize;
    _style.normalTextColor = _textColor;
    eng::GUI::Label(_textRect, _text, _style);
}
