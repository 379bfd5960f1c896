/*
 * Applies the DevMode flag once at creation to the listed objects and the frame-rate label, then
 * checks F3 each frame to flip the label alone.
 */
#include "ui/UIDevControls.h"

#include "engine/RunState.h"
#include "engine/input/Input.h"

void UIDevControls::OnCreate() {
    for (const auto& ref : devObjects) {
        if (eng::GameObject* go = ref.Get()) {
            go->SetActive(DevMode);
        }
    }
    if (eng::GameObject* fps = fpsDisplay.Get()) {
        fps->SetActive(DevMode);
    }
}

void UIDevControls::OnFrame() {
    if (eng::Input::Get().GetKeyDown(eng::Key::F3)) {
        if (eng::GameObject* fps = fpsDisplay.Get()) {
            // Flipping the label's own state works whichever way OnCreate left it.
            fps->SetActive(!fps->activeSelf());
        }
    }
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered =
    eng::RunState::Register([] { UIDevControls::DevMode = false; });
