#pragma once
// Which game event plays which sound, how loud and at what pitch: the designer's table
// (content/sounds.json), so sounds are retuned without touching code. The events are a fixed
// list (the moments the game reports); the sounds are SoundBank's names.
#include <array>
#include <glm/vec2.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

struct SoundCue {
    std::string sound;
    float volume = 1.0f;         // 0 to 1
    glm::vec2 pitch{1.0f, 1.0f}; // each play draws its pitch from [min, max]
    // Octaves per unit of size of what was eaten (swallow): negative lowers bigger objects.
    float pitchPerSize = 0.0f;
    int voices = 4;        // at most this many at once; a new one drops the oldest
    float interval = 0.0f; // seconds that must pass between two plays of the event
};

struct SoundTable {
    // The moments the game reports, by the names the table uses.
    static constexpr std::array<std::string_view, 15> kEvents{
        "HoleEatObjectEvent", // an object fell into the hole
        "MoneyUpdateEvent",   // money landed in the counter (the balance went up)
        "MoneyPickUp",        // the hole swallowed a money object
        "GrinderWork",        // the grinder burst an object into money
        "UpgradeBought",      "BuffStarted",       "BuffEnded",
        "KeyPieceSunk", // a piece of the level key went under
        "KeyComplete",  // the whole key is in: the level is won
        "BridgeRising",       "LevelSuccessEvent", "LevelFailEvent",
        "HoleFull",  // the hole became full (once until it empties)
        "ButtonTap", // any interface button pressed
        "PopUpOpen", // a booster pop-up or a confirmation opened
    };

    std::map<std::string, SoundCue, std::less<>> events;
    std::string music;               // the music loop; empty: no music
    float musicVolume = 1.0f;        // 0 to 1
    float advertMusicVolume = 0.35f; // factor on the music while an advert covers the game

    [[nodiscard]] const SoundCue* Find(std::string_view event) const;
};

// Reads {"music": {"sound", "volume", "advertVolume"}, "events": {EVENT: {"sound", "volume",
// "pitch": [min, max], "pitchPerSize", "voices", "interval"}}}; throws eng::ContentError naming
// the file and field (an unknown event or sound, a volume outside 0..1, a bad pitch range).
SoundTable LoadSoundTable(const nlohmann::json& document, const std::string& file);
