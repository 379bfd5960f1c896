/*
 * Keeps one list of drawers and lets them append quads to the interface picture. DrawAll points
 * s_target at the caller's vector, runs OnGUI for drawers whose owner is alive and enabled, then
 * resets it to null. Label and Box write through that pointer, and while it is null they only log
 * an error.
 */
#include "engine/ui/ImmediateGUI.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace eng {

namespace {
struct Drawer {
    Ref<Behaviour> owner;
    IImmediateGUI* drawer;
};
std::vector<Drawer>& Drawers() {
    static std::vector<Drawer> drawers;
    return drawers;
}
} // namespace

void GUI::Register(Behaviour* owner, IImmediateGUI* drawer) {
    // Registering a drawer again moves it to the end of the order instead of listing it twice.
    Unregister(drawer);
    Drawers().push_back({owner, drawer});
}

void GUI::Unregister(const IImmediateGUI* drawer) {
    std::erase_if(Drawers(), [drawer](const Drawer& d) { return d.drawer == drawer; });
}

void GUI::Label(glm::vec4 rect, const std::string& text, const GUIStyle& style) {
    if (!s_target) {
        Log::Error("GUI::Label called outside OnGUI: the label \"" + text + "\" is not drawn");
        return;
    }
    TextStyle s;
    s.fontSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : 14);
    s.alignment = style.alignment;
    s.wrap = style.wordWrap;
    UILayout layout;
    layout.offset = {rect.x, rect.y};
    layout.size = {rect.z, rect.w};
    UIQuadSink sink(*s_target, layout, 1.0f);
    TextLayout::Emit(FontAtlas::DecodeUtf8(text), s, glm::vec2(0.0f), layout.size, style.normalTextColor,
                     glm::vec2(0.0f), sink);
}

void GUI::Box(glm::vec4 rect, glm::vec4 color) {
    if (!s_target) {
        Log::Error("GUI::Box called outside OnGUI: the box is not drawn");
        return;
    }
    // The far corner is position plus size: a rect of (10, 20, 200, 30) ends at (210, 50).
    s_target->push_back(
        UIQuad{{rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}, {0.0f, 0.0f}, {1.0f, 1.0f}, color, 0});
}

void GUI::DrawAll(std::vector<UIQuad>& quads) {
    std::erase_if(Drawers(), [](const Drawer& d) { return !d.owner; });
    const std::vector<Drawer> drawers = Drawers(); // OnGUI may register or unregister
    s_target = &quads;
    for (const Drawer& d : drawers) {
        // Asked again for each drawer, because an earlier OnGUI in this pass may have disabled or
        // destroyed the owner.
        if (Behaviour* b = d.owner.Get(); b && b->isActiveAndEnabled()) {
            d.drawer->OnGUI();
        }
    }
    s_target = nullptr;
}

} // namespace eng
