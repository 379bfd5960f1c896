#pragma once
// Panels are plain objects that the screen managers show and hide.
#include "engine/GameObject.h"

// Sets a panel's active flag if the panel is there.
inline void SetPanelActive(const eng::Ref<eng::GameObject>& panel, bool active) {
    if (eng::GameObject* p = panel.Get()) {
        p->SetActive(active);
    }
}
