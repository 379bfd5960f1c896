/*
 * Turns the parsed sound table into a SoundTable and checks it on the way, so a caller gets either
 * a complete table or an error naming the field at fault. LoadSoundTable walks the document from
 * the root down, derives a narrower FieldContext for each member it enters and reports failures
 * through that context. SoundBank supplies the valid sound names, and Find later answers lookups
 * by event name.
 */
#include "services/SoundTable.h"

#include "engine/content/ContentTraits.h"
#include "services/SoundBank.h"

#include <algorithm>

namespace {

// Accepts any range whose elements can be turned into a std::string, so it serves both the
// string_view array of events and the vector of sounds. The names a and b give "a, b"; an empty
// range gives an empty text.
std::string NamesOf(auto&& list) {
    std::string text;
    for (const auto& name : list) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

void CheckVolume(const eng::FieldContext& at, float volume) {
    // Stated as the negation of the good range because comparisons with NaN are false: NaN fails
    // here, whereas testing for below 0 or above 1 would let it pass.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        at.Fail("expected a volume from 0 to 1, found " + std::to_string(volume));
    }
}

} // namespace

// The result points into the map, so it is good only while this table lives and keeps the entry.
// An event without a cue gives null.
const SoundCue* SoundTable::Find(std::string_view event) const {
    auto it = events.find(event);
    return it == events.end() ? nullptr : &it->second;
}

SoundTable LoadSoundTable(const nlohmann::json& document, const std::string& file) {
    eng::FieldContext root(file, "", "", "");
    root.ExpectObject(document, {"music", "events"});
    SoundTable table;
    // A table without music is valid: the name stays empty and the volumes keep their defaults.
    if (auto music = document.find("music"); music != document.end()) {
        const eng::FieldContext at = root.At("music");
        at.ExpectObject(*music, {"sound", "volume", "advertVolume"});
        at.Member(*music, "sound", table.music);
        at.Member(*music, "volume", table.musicVolume, false);
        at.Member(*music, "advertVolume", table.advertMusicVolume, false);
        if (table.music != SoundBank::kMusic) {
            at.At("sound").Fail("expected the music loop \"" + std::string(SoundBank::kMusic) +
                                "\", found \"" + table.music + "\"");
        }
        CheckVolume(at.At("volume"), table.musicVolume);
        CheckVolume(at.At("advertVolume"), table.advertMusicVolume);
    }
    const auto events = document.find("events");
    if (events == document.end()) {
        root.At("events").Fail("missing required field");
    }
    if (!events->is_object()) {
        root.At("events").WrongType(*events, "an object of event name to sound");
    }
    for (const auto& [event, value] : events->items()) {
        // A "//" key holds a note for people editing the table. It must be skipped before the
        // event check, which would reject it as unknown.
        if (event == "//") {
            continue;
        }
        const eng::FieldContext at = root.At("events").At(event);
        if (std::find(SoundTable::kEvents.begin(), SoundTable::kEvents.end(), event) ==
            SoundTable::kEvents.end()) {
            at.Fail("unknown event; the events are " + NamesOf(SoundTable::kEvents));
        }
        at.ExpectObject(value, {"sound", "volume", "pitch", "pitchPerSize", "voices", "interval"});
        SoundCue cue;
        at.Member(value, "sound", cue.sound);
        at.Member(value, "volume", cue.volume, false);
        at.Member(value, "pitch", cue.pitch, false);
        at.Member(value, "pitchPerSize", cue.pitchPerSize, false);
        at.Member(value, "voices", cue.voices, false);
        at.Member(value, "interval", cue.interval, false);
        // SoundBank knows the music loop too, so Has alone would accept it for an event. It is
        // refused here and left out of the suggested names.
        if (!SoundBank::Has(cue.sound) || cue.sound == SoundBank::kMusic) {
            std::vector<std::string> sounds;
            for (const auto& name : SoundBank::Names()) {
                if (name != SoundBank::kMusic) {
                    sounds.push_back(name);
                }
            }
            at.At("sound").Fail("unknown sound \"" + cue.sound + "\"; the sounds are " + NamesOf(sounds));
        }
        CheckVolume(at.At("volume"), cue.volume);
        // The chain bounds both ends: [0.9, 1.1] passes, while [1.2, 0.8] fails on order and [0,
        // 1] on the lower limit.
        if (!(cue.pitch.x > 0.0f && cue.pitch.x <= cue.pitch.y && cue.pitch.y <= 4.0f)) {
            at.At("pitch").Fail("expected [min, max] with 0 < min <= max <= 4");
        }
        if (cue.voices < 1) {
            at.At("voices").Fail("expected at least 1 voice, found " + std::to_string(cue.voices));
        }
        if (!(cue.interval >= 0.0f)) {
            at.At("interval").Fail("expected seconds of 0 or more");
        }
        table.events.emplace(event, std::move(cue));
    }
    return table;
}
