#pragma once
// A line of text standing in the world (a floating reward, a label), as data for the renderer:
// it is laid out from the interface's font atlas, centred on its object's position, one line
// `fontSize` world units high times the object's scale, and turned towards the camera unless
// `faceCamera` is off (then it lies in the object's own x/y plane, read along its forward axis).
#include "engine/Component.h"
#include "engine/EnabledSet.h"

#include <glm/vec4.hpp>
#include <string>

namespace eng {

class TextMesh : public Behaviour {
public:
    // Read by the renderer; it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "TextMesh"; }
    // Every enabled one on an active object, for the renderer's walk.
    static EnabledSet<TextMesh>& Enabled() { return EnabledSet<TextMesh>::OfType(); }

    std::string text; // UTF-8, one line
    glm::vec4 color{1.0f};
    float fontSize = 1.0f; // world units per line, before the object's scale
    bool bold = true;
    bool faceCamera = true;
    // A rim drawn round every glyph, `outlineWidth` line heights thick, so the text reads over
    // any background; its alpha is multiplied by the text's (a fading text fades its outline).
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;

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
