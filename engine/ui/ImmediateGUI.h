#pragma once

#include "engine/Component.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawList.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace eng {

// Look of an immediate-mode label. A font size of 0 means the default size, 14.
struct GUIStyle {
    int fontSize = 0;
    glm::vec4 normalTextColor{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

// Immediate-mode interface drawing, for overlays that need no tree (a frame-rate label). A
// behaviour that draws this way implements IImmediateGUI and is registered while enabled; its
// OnGUI runs each time the interface picture is built, after every canvas, and may call GUI's
// drawing functions only from there.
class IImmediateGUI {
public:
    virtual ~IImmediateGUI() = default;
    virtual void OnGUI() = 0;
};

class GUI {
public:
    GUI() = delete;

    static void Register(Behaviour* owner, IImmediateGUI* drawer);
    static void Unregister(const IImmediateGUI* drawer);

    // rect is (x, y, width, height) in canvas pixels from the top-left.
    static void Label(glm::vec4 rect, const std::string& text, const GUIStyle& style);
    // A filled rectangle of one colour (straight RGBA), for a label's backing.
    static void Box(glm::vec4 rect, glm::vec4 color);

    // Runs every registered, enabled drawer's OnGUI, appending to quads (UISystem calls it).
    static void DrawAll(std::vector<UIQuad>& quads);

private:
    static inline std::vector<UIQuad>* s_target = nullptr;
};

} // namespace eng
