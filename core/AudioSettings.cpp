/*
 * Turns the two switches into a small JSON text and back, with loading built on the strict parser
 * so that a missing or rejected text leaves the defaults standing.
 */
#include "core/AudioSettings.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

std::string AudioSettings::ToJson() const {
    return nlohmann::json{{"sound", sound}, {"music", music}}.dump();
}

bool AudioSettings::FromJson(const std::string& text, AudioSettings& out) {
    // With exceptions off, malformed text yields a discarded value, which is no object, so the
    // next check rejects it too.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        return false;
    }
    // Filled apart from `out`, since a bad entry may follow a good one. An absent key keeps its
    // default: {"music":false} gives sound on, music off.
    AudioSettings read;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_boolean() || (key != "sound" && key != "music")) {
            return false;
        }
        (key == "sound" ? read.sound : read.music) = value.get<bool>();
    }
    out = read;
    return true;
}

AudioSettings AudioSettings::Load(const eng::KeyValueStore& store) {
    AudioSettings settings;
    if (!store.HasKey(StoreKey)) {
        return settings;
    }
    const std::string text = store.GetString(StoreKey);
    if (!FromJson(text, settings)) {
        // Enough of the text to recognise it: a damaged store may hold a megabyte here.
        constexpr std::size_t kShown = 60;
        const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
        eng::Log::Warning(std::string("audio switches under \"") + StoreKey + "\" are unreadable (" + shown +
                          "); sound and music start on");
    }
    return settings;
}

void AudioSettings::Save(eng::KeyValueStore& store) const {
    store.SetString(StoreKey, ToJson());
    store.SaveSoon();
}
