#pragma once
// Building blocks for sounds made in code: tones with a pitch glide, harmonics, vibrato and an
// envelope that always ends at zero; filtered noise bursts; and the finishing step that makes a
// clip safe to play (no DC offset, faded ends, a peak below full scale).
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <vector>

namespace eng::audio::synth {

// Frequency of a MIDI note number (69 is A4, 440 Hz).
[[nodiscard]] double NoteHz(double midi);

struct Tone {
    double start = 0.0;                 // seconds into the clip
    double length = 0.2;                // seconds, release included
    double freq = 440.0;                // Hz at the start
    double freqEnd = 0.0;               // Hz at the end (an exponential glide); 0: no glide
    std::vector<float> harmonics{1.0f}; // amplitude of partial 1, 2, 3, ...
    double attack = 0.005;              // seconds of the linear rise
    double decay = 0.0;        // time constant (seconds) of the exponential fall after the attack; 0: none
    double release = 0.02;     // seconds of the linear fade that ends the tone at zero
    double vibratoHz = 0.0;    // pitch wobble rate
    double vibratoDepth = 0.0; // and depth, as a fraction of the frequency
    float gain = 1.0f;
};

struct Noise {
    double start = 0.0;
    double length = 0.1;
    double attack = 0.002;
    double decay = 0.0;
    double release = 0.01;
    double lowpassHz = 0.0;  // 0: none
    double highpassHz = 0.0; // 0: none
    float gain = 1.0f;
    uint32_t seed = 1;
};

// Adds into `out` at `rate`. Samples past the end are dropped, or with `wrap` added at the start
// again: music rendered that way closes its loop with the tails of its last notes.
void AddTone(std::vector<float>& out, int rate, const Tone& tone, bool wrap = false);
void AddNoise(std::vector<float>& out, int rate, const Noise& noise, bool wrap = false);

// A one-shot sound made safe: DC removed (a window-weighted mean, so the ends stay at zero),
// 2 ms fade in and 5 ms fade out, scaled to `peak` (below 1).
void FinishOneShot(AudioClip& clip, float peak);
// A loop made safe: its mean removed (the loop stays continuous), scaled to `peak`.
void FinishLoop(AudioClip& clip, float peak);

// Measures, for checks and tests.
[[nodiscard]] float Peak(const std::vector<float>& samples);
[[nodiscard]] double Mean(const std::vector<float>& samples);
[[nodiscard]] double Rms(const std::vector<float>& samples);

} // namespace eng::audio::synth
