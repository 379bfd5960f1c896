#pragma once

namespace eng {

class ComponentRegistry;

// The interface components content can name: RectTransform, Canvas, CanvasGroup, SafeArea,
// Image, RawImage, Text, Button, Slider, Animator, JoystickImage.
void RegisterUIEngineComponents(ComponentRegistry& registry);

} // namespace eng
