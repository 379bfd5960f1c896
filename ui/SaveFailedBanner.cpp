#include "ui/SaveFailedBanner.h"

#include "core/Data.h"
#include "engine/KeyValueStore.h"

#include <glm/vec4.hpp>

std::string SaveFailedBanner::Format(const std::string& storeError) {
    // The store names files and steps for the log; the player needs only the reason at its end.
    const auto colon = storeError.rfind(": ");
    const std::string reason = colon == std::string::npos ? storeError : storeError.substr(colon + 2);
    return "Progress not saved: " + reason + ". Your last save is kept; the game tries again at the next save.";
}

void SaveFailedBanner::OnEnable() { eng::GUI::Register(this, this); }

void SaveFailedBanner::OnDisable() { eng::GUI::Unregister(this); }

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
    constexpr glm::vec4 kRect{0.0f, 0.0f, 540.0f, 64.0f};  // the top of the 540x960 canvas
    eng::GUI::Box(kRect, glm::vec4(0.55f, 0.08f, 0.08f, 0.9f));
    _style.fontSize = 20;
    _style.normalTextColor = glm::vec4(1.0f);
    _style.alignment = eng::TextAnchor::MiddleCenter;
    _style.wordWrap = true;
    eng::GUI::Label({12.0f, 4.0f, 516.0f, 56.0f}, _text, _style);
}
