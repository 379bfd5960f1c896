/*
 * Draws nothing unless an active, enabled stick has a drag origin. Ring and knob are added
 * directly in canvas pixels, so the element's own rectangle has no effect on where they appear.
 */
#include "engine/ui/JoystickImage.h"

#include "engine/GameObject.h"
#include "engine/ui/UITextures.h"

namespace eng {

void JoystickImage::Populate(UIQuadSink& sink) {
    const Joystick* stick = joystick.Get();
    if (!stick) {
        stick = gameObject()->GetComponent<Joystick>();
    }
    if (!stick || !stick->isActiveAndEnabled() || !stick->DragOrigin()) {
        return;
    }
    // With origin (100, 800), radius 60 and a deflection of (0.5, 1) the knob's centre is (130,
    // 740).
    const glm::vec2 origin = *stick->DragOrigin();
    // Screen y grows downwards, the stick's vertical value upwards.
    const glm::vec2 knob = origin + glm::vec2(stick->Horizontal(), -stick->Vertical()) * stick->radius;
    UITextures& textures = UITextures::Get();
    // The group alpha is applied by hand to both colours; stateTint has no effect here.
    glm::vec4 base = color;
    base.a *= sink.alpha();
    glm::vec4 top = knobColor;
    top.a *= sink.alpha();
    const glm::vec2 b(baseSize * 0.5f), k(knobSize * 0.5f);
    sink.AddCanvas(origin - b, origin + b, glm::vec2(0.0f), glm::vec2(1.0f), base, textures.Find("Ring"));
    sink.AddCanvas(knob - k, knob + k, glm::vec2(0.0f), glm::vec2(1.0f), top, textures.Find("Circle"));
}

} // namespace eng
