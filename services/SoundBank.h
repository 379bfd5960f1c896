#pragma once
// Every sound of the game, made in code at start-up: no sound file comes from anywhere else.
// Each recipe is a few tones and noise bursts (engine/audio/Synth.h) finished so that it cannot
// click, carries no DC offset and peaks below full scale. The sound table (content/sounds.json)
// refers to these names; the music is a loop rendered so that its end runs into its start.
#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

namespace SoundBank {

// The name of the music loop among Names().
inline constexpr const char* kMusic = "music";

// Every sound that Make knows, the music included, in a fixed order.
[[nodiscard]] const std::vector<std::string>& Names();
[[nodiscard]] bool Has(const std::string& name);

// Renders one sound at `sampleRate`. Unknown names give an empty clip.
[[nodiscard]] eng::audio::AudioClip Make(const std::string& name, int sampleRate);

// The music's loop length in seconds (eight bars at 90 beats a minute).
[[nodiscard]] double MusicSeconds();

} // namespace SoundBank
