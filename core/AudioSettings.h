#pragma once
// The player's two audio switches, sound and music, kept across runs in the key-value store
// under a key of their own ("AudioSettings"), so the saved game record keeps its shape. Both are
// on for a new player. A value that cannot be read is logged and both switches start on.
#include <string>

namespace eng {
class KeyValueStore;
}

struct AudioSettings {
    static constexpr const char* StoreKey = "AudioSettings";

    bool sound = true;
    bool music = true;

    // The switches saved in `store`, or both on when there are none.
    [[nodiscard]] static AudioSettings Load(const eng::KeyValueStore& store);
    // Stores them and has the store write in the background (a tap must not wait for the disk).
    void Save(eng::KeyValueStore& store) const;

    // {"sound":true,"music":true}
    [[nodiscard]] std::string ToJson() const;
    // False (and `out` untouched) for text that is not such an object.
    [[nodiscard]] static bool FromJson(const std::string& text, AudioSettings& out);
};
