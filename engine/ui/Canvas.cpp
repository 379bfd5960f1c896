#include "engine/ui/Canvas.h"

#include "engine/input/Joystick.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {
// A drag that starts on the interface is not the joystick's.
bool StartsOnInterface(glm::vec2 position) {
    return UISystem::IsPointOverUI(position);
}
} // namespace

void Canvas::OnEnable() {
    UISystem::Register(this);
    Joystick::StartBlocked = &StartsOnInterface;
}

void Canvas::OnDisable() {
    UISystem::Unregister(this);
    if (UISystem::Canvases().empty() && Joystick::StartBlocked == &StartsOnInterface) {
        Joystick::StartBlocked = nullptr;
    }
}

void Canvas::OnFrame() {
    UISystem::ProcessInput();
}

void Canvas::OnAfterFrame() {
    UISystem::ProcessInput();
}

} // namespace eng
