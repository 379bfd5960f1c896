/*
 * Each level start writes the current level number into the banner, activates it and plays its
 * animation, but only while this component is enabled. Without a banner object nothing happens; a
 * missing text or animator is skipped.
 */
#include "ui/UILevelBanner.h"

#include "core/GameManager.h"
#include "engine/ui/Animator.h"

#include <string>

void UILevelBanner::OnEnable() {
    GameManager::LevelStartEvent.Add(this, &UILevelBanner::Show);
}

void UILevelBanner::OnDisable() {
    GameManager::LevelStartEvent.Remove(this, &UILevelBanner::Show);
}

void UILevelBanner::Show() {
    eng::GameObject* b = banner.Get();
    if (!b) {
        return;
    }
    if (eng::Text* t = text.Get()) {
        t->text = "LEVEL " + std::to_string(GameManager::CurrentLevel);
    }
    b->SetActive(true);
    if (auto* animator = b->GetComponent<eng::Animator>()) {
        animator->Play("BannerShow");
    }
}
