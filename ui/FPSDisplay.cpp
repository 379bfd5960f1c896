#include "ui/FPSDisplay.h"

#include "engine/Engine.h"

#include <cmath>

std::string FPSDisplay::Format(float framesPerSecond) {
    if (std::isinf(framesPerSecond)) {
        return "(\u221E fps)";
    }
    if (std::isnan(framesPerSecond)) {
        return "(NaN fps)";
    }
    return "(" + std::to_string(static_cast<long long>(std::round(static_cast<double>(framesPerSecond)))) +
           " fps)";
}

void FPSDisplay::OnEnable() {
    eng::GUI::Register(this, this);
}

void FPSDisplay::OnDisable() {
    eng::GUI::Unregister(this);
}

void FPSDisplay::OnFrame() {
    _deltaTime += (eng::Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
    _text = Format(1.0f / _deltaTime);
}

void FPSDisplay::OnGUI() {
    _style.fontSize = _fontSize;
    _style.normalTextColor = _textColor;
    eng::GUI::Label(_textRect, _text, _style);
}
