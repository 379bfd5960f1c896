#include "ui/SaveFailedBanner.h"

#include "core/Data.h"
#include "engine/KeyValueStore.h"

#include <glm/vec4.hpp>

std::string SaveFailedBanner::Format(const std::string& storeError) {
    // The store names files and steps for the log; the player needs only the reason at its end.
    const auto colon = storeError.rfind(": ");
    const std::string reason = colon == std::string::npos ? storeError : storeError.substr(colon + 2);
    return "Progress not saved: " + reason +
           ". Your last save is kept; the game tries again at the next save.";
}

void SaveFailedBanner::OnEnable() {
    eng::GUI::Register(this, this);
}

void SaveFailedBanner::OnDisable() {
    eng::GUI::Unregister(this);
}

void SaveFailedBanner::OnFrame() {
    eng::KeyValueStore* store = Murn::DataManager::Store();
    if (store == nullptr) {
        _text.clear();
        return;
    }
    const eng::StoreResult& last = store->LastWrite();
    _text = last.ok ? std::string() : Format(last.error);
}

void SaveFailedBanner::OnGUI() {
    if (_text.empty()) {
        return;
    }
    // Across the 540x960 canvas just below the HUD's money, level and progress bar, which it
    // must not hide; it draws only, so touches pass through to the game.
    constexpr glm::vec4 kRect{0.0f, 206.0f, 540.0f, 50.0f};
    eng::GUI::Box(kRect, glm::vec4(0.55f, 0.08f, 0.08f, 0.85f));
    _style.fontSize = 18;
    _style.normalTextColor = glm::vec4(1.0f);
    _style.alignment = eng::TextAnchor::MiddleCenter;
    _style.wordWrap = true;
    eng::GUI::Label({kRect.x + 12.0f, kRect.y + 3.0f, kRect.z - 24.0f, kRect.w - 6.0f}, _text, _style);
}
