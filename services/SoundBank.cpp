/*
 * Renders the sound effects and the looping music from code, with no recorded samples. A recipe
 * takes a sample rate, makes a silent clip with Blank, mixes tones and noise into it and ends with
 * a finishing call, which has to follow the last layer. Recipes() pairs names with recipes and is
 * the one list behind Names, Has and Make, so a new sound needs a recipe and one entry there. The
 * music is built from the chord and melody tables, and its notes wrap round the end of the buffer
 * so that it can repeat.
 */
#include "services/SoundBank.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace SoundBank {

namespace {

using eng::audio::AudioClip;
using eng::audio::synth::AddNoise;
using eng::audio::synth::AddTone;
using eng::audio::synth::Noise;
using eng::audio::synth::NoteHz;
using eng::audio::synth::Tone;

// Partials of a few timbres: a rounded pluck, a bell, a soft brass, a warm pad.
const std::vector<float> kPluck{1.0f, 0.25f, 0.08f};
// The zeros silence partials 2 and 4, leaving the odd ones 1, 3 and 5.
const std::vector<float> kBell{1.0f, 0.0f, 0.3f, 0.0f, 0.12f};
const std::vector<float> kBrass{1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f};
const std::vector<float> kPad{1.0f, 0.15f, 0.05f};
// Roughly 1/n for the n-th partial, the spectrum of a sawtooth wave cut off after the seventh.
const std::vector<float> kBuzz{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.14f};

// The length is rounded to the nearest sample: 0.24 s at 48000 Hz gives 11520 zeros. The samples
// are floats, so layers may add up past 1 until the finishing call.
AudioClip Blank(int rate, double seconds) {
    AudioClip clip;
    clip.sampleRate = rate;
    clip.samples.assign(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
    return clip;
}

// Covers the common case of a steady pitch given as a note number. Attack, release and vibrato are
// not set here and keep Tone's defaults; a caller that wants others changes the returned copy
// before adding it, as LevelComplete does.
Tone Note(double start, double midi, double length, const std::vector<float>& partials, double decay,
          float gain) {
    Tone t;
    t.start = start;
    t.freq = NoteHz(midi);
    t.length = length;
    t.harmonics = partials;
    t.decay = decay;
    t.gain = gain;
    return t;
}

// A soft pop that falls in pitch; the table lowers its playback pitch for bigger objects.
AudioClip Swallow(int r) {
    AudioClip c = Blank(r, 0.24);
    // Designated initialisers must follow the order in which Tone declares its members. Those left
    // out, here start and gain among others, keep their defaults.
    Tone pop{.length = 0.22,
             .freq = 560.0,
             .freqEnd = 170.0,
             .harmonics = {1.0f, 0.25f, 0.08f},
             .attack = 0.004,
             .decay = 0.06,
             .release = 0.04};
    AddTone(c.samples, r, pop);
    Tone body{.length = 0.2,
              .freq = 150.0,
              .freqEnd = 90.0,
              .attack = 0.004,
              .decay = 0.07,
              .release = 0.04,
              .gain = 0.5f};
    AddTone(c.samples, r, body);
    // The seed is a constant, so the burst does not vary from one render to the next.
    AddNoise(
        c.samples, r,
        Noise{.length = 0.04, .attack = 0.001, .decay = 0.01, .lowpassHz = 1500.0, .gain = 0.6f, .seed = 7});
    eng::audio::synth::FinishOneShot(c, 0.8f);
    return c;
}

// Two bright partials a fourth apart, the second a moment later, with a faint metallic overtone.
AudioClip Coin(int r) {
    AudioClip c = Blank(r, 0.36);
    AddTone(c.samples, r,
            Tone{.length = 0.12,
                 .freq = 1975.5,
                 .harmonics = {1.0f, 0.0f, 0.15f},
                 .attack = 0.002,
                 .decay = 0.05,
                 .release = 0.03});
    AddTone(c.samples, r,
            Tone{.start = 0.06,
                 .length = 0.29,
                 .freq = 2637.0,
                 .harmonics = {1.0f, 0.0f, 0.1f},
                 .attack = 0.002,
                 .decay = 0.1,
                 .release = 0.05});
    // 2.76 is not a whole multiple, which is what makes the overtone sound metallic. It lies at
    // about 7278 Hz, so it needs a sample rate above roughly 14.6 kHz to stay below half the rate.
    AddTone(c.samples, r,
            Tone{.start = 0.06,
                 .length = 0.12,
                 .freq = 2637.0 * 2.76,
                 .attack = 0.002,
                 .decay = 0.025,
                 .release = 0.03,
                 .gain = 0.15f});
    eng::audio::synth::FinishOneShot(c, 0.7f);
    return c;
}

// A short motor whirr: a buzzing low tone with a fast wobble and rumbling noise.
AudioClip Grinder(int r) {
    AudioClip c = Blank(r, 0.56);
    AddTone(c.samples, r,
            Tone{.length = 0.55,
                 .freq = 90.0,
                 .freqEnd = 125.0,
                 .harmonics = kBuzz,
                 .attack = 0.06,
                 .release = 0.2,
                 .vibratoHz = 22.0,
                 .vibratoDepth = 0.05,
                 .gain = 0.7f});
    // Length, attack and release equal those of the tone, so the two layers swell and fade as one
    // sound.
    AddNoise(c.samples, r,
             Noise{.length = 0.55,
                   .attack = 0.06,
                   .release = 0.2,
                   .lowpassHz = 900.0,
                   .highpassHz = 120.0,
                   .gain = 1.4f,
                   .seed = 11});
    eng::audio::synth::FinishOneShot(c, 0.6f);
    return c;
}

// Money swallowed by the hole: two quick rising notes.
AudioClip PickUp(int r) {
    AudioClip c = Blank(r, 0.2);
    AddTone(c.samples, r, Note(0.0, 88, 0.08, {1.0f, 0.3f}, 0.04, 0.8f));
    // Five semitones up, starting while the first note still has 0.03 s to run. It ends at 0.05 +
    // 0.15 = 0.2 s, the full length of the clip, so a later start or a longer note needs a longer
    // Blank.
    AddTone(c.samples, r, Note(0.05, 93, 0.15, {1.0f, 0.3f}, 0.06, 1.0f));
    eng::audio::synth::FinishOneShot(c, 0.65f);
    return c;
}

// An upgrade: a rising major arpeggio of bells with a sparkle on top.
AudioClip Upgrade(int r) {
    AudioClip c = Blank(r, 0.8);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // Each bell enters 0.07 s after the one before and lasts 0.5 s, so from 0.21 s to 0.5 s
        // all four sound together as a chord. The last ends at 0.71 s, inside the 0.8 s clip.
        AddTone(c.samples, r, Note(0.07 * i, notes[i], 0.5, kBell, 0.15, 0.8f));
    }
    AddTone(c.samples, r, Note(0.3, 96, 0.45, {1.0f}, 0.1, 0.25f));
    eng::audio::synth::FinishOneShot(c, 0.75f);
    return c;
}

// A booster starts: an upward sweep with a fifth above it and three sparkling notes.
AudioClip BoostStart(int r) {
    AudioClip c = Blank(r, 0.75);
    AddTone(c.samples, r,
            Tone{.length = 0.45,
                 .freq = 330.0,
                 .freqEnd = 990.0,
                 .harmonics = {1.0f, 0.3f},
                 .attack = 0.02,
                 .release = 0.12,
                 .vibratoHz = 7.0,
                 .vibratoDepth = 0.01});
    // 495 / 330 and 1485 / 990 are both 1.5, the ratio of a fifth. Changing only one end of either
    // sweep would make the interval drift on the way up.
    AddTone(c.samples, r,
            Tone{.length = 0.45,
                 .freq = 495.0,
                 .freqEnd = 1485.0,
                 .attack = 0.02,
                 .release = 0.12,
                 .gain = 0.35f});
    const double sparkle[] = {88, 91, 96};
    for (int i = 0; i < 3; ++i) {
        AddTone(c.samples, r, Note(0.38 + 0.08 * i, sparkle[i], 0.3, {1.0f, 0.0f, 0.2f}, 0.08, 0.35f));
    }
    eng::audio::synth::FinishOneShot(c, 0.7f);
    return c;
}

// A booster runs out: the sweep the other way, softer.
AudioClip BoostEnd(int r) {
    AudioClip c = Blank(r, 0.45);
    AddTone(c.samples, r,
            Tone{.length = 0.42,
                 .freq = 880.0,
                 .freqEnd = 300.0,
                 .harmonics = {1.0f, 0.3f},
                 .attack = 0.01,
                 .release = 0.15});
    // The second voice lies a fourth below the first at both ends: 660 / 880 and 225 / 300 are
    // 0.75.
    AddTone(
        c.samples, r,
        Tone{.length = 0.42, .freq = 660.0, .freqEnd = 225.0, .attack = 0.01, .release = 0.15, .gain = 0.3f});
    eng::audio::synth::FinishOneShot(c, 0.55f);
    return c;
}

// A key piece goes under: two bubbly falling bloops.
AudioClip KeyPiece(int r) {
    AudioClip c = Blank(r, 0.4);
    AddTone(c.samples, r,
            Tone{.length = 0.28,
                 .freq = 620.0,
                 .freqEnd = 210.0,
                 .harmonics = {1.0f, 0.2f},
                 .attack = 0.003,
                 .decay = 0.1,
                 .release = 0.05});
    AddTone(c.samples, r,
            Tone{.start = 0.09,
                 .length = 0.28,
                 .freq = 480.0,
                 .freqEnd = 160.0,
                 .harmonics = {1.0f, 0.2f},
                 .attack = 0.003,
                 .decay = 0.1,
                 .release = 0.05,
                 .gain = 0.6f});
    eng::audio::synth::FinishOneShot(c, 0.7f);
    return c;
}

// The whole key is in: a rolled major chord of bells that rings out.
AudioClip KeyComplete(int r) {
    AudioClip c = Blank(r, 1.25);
    const double notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) {
        AddTone(c.samples, r, Note(0.05 * i, notes[i], 1.1, kBell, 0.35, 0.7f));
    }
    // Enters after the last chord note, which starts at 0.1 s, and lies an octave above the
    // chord's lowest note, 84.
    AddTone(c.samples, r, Note(0.2, 96, 0.9, {1.0f}, 0.25, 0.25f));
    eng::audio::synth::FinishOneShot(c, 0.7f);
    return c;
}

// The bridge rises: a low mechanical rumble that climbs.
AudioClip Bridge(int r) {
    AudioClip c = Blank(r, 1.05);
    // Keeping only 40 to 320 Hz takes away most of the noise's energy, which the gain of 2
    // offsets. The tone below has the same envelope, so both rise and fade together.
    AddNoise(c.samples, r,
             Noise{.length = 1.0,
                   .attack = 0.12,
                   .release = 0.35,
                   .lowpassHz = 320.0,
                   .highpassHz = 40.0,
                   .gain = 2.0f,
                   .seed = 23});
    AddTone(c.samples, r,
            Tone{.length = 1.0,
                 .freq = 70.0,
                 .freqEnd = 115.0,
                 .harmonics = {1.0f, 0.5f, 0.3f, 0.15f},
                 .attack = 0.12,
                 .release = 0.35,
                 .vibratoHz = 9.0,
                 .vibratoDepth = 0.02,
                 .gain = 0.6f});
    eng::audio::synth::FinishOneShot(c, 0.6f);
    return c;
}

// Level complete: a short brass fanfare that ends on a held major chord.
AudioClip LevelComplete(int r) {
    AudioClip c = Blank(r, 1.75);
    const double run[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        // Notes start 0.14 s apart and last 0.16 s, so neighbours overlap by 0.02 s and the run
        // has no gaps. The note at 0.42 s keeps the same step and reaches 0.64 s, just past the
        // start of the chord at 0.62 s.
        AddTone(c.samples, r, Note(0.14 * i, run[i], 0.16, kBrass, 0.3, 0.7f));
    }
    AddTone(c.samples, r, Note(0.42, 79, 0.22, kBrass, 0.3, 0.8f));
    for (double n : {72.0, 76.0, 79.0, 84.0}) {
        // Each chord note is quieter than the single notes before it, because four of them sound
        // at once and their levels add up.
        Tone t = Note(0.62, n, 1.1, kBrass, 0.55, 0.45f);
        t.attack = 0.02;
        t.release = 0.25;
        t.vibratoHz = 5.0;
        t.vibratoDepth = 0.004;
        AddTone(c.samples, r, t);
    }
    eng::audio::synth::FinishOneShot(c, 0.8f);
    return c;
}

// Level failed: a gentle falling line, the last note drooping with a slow wobble.
AudioClip LevelFailed(int r) {
    AudioClip c = Blank(r, 1.5);
    const double line[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        AddTone(c.samples, r, Note(0.26 * i, line[i], 0.28, {1.0f, 0.4f, 0.2f}, 0.4, 0.7f));
    }
    // Continues the line by one more semitone, 67, 66, 65, 64, on the next step of the same
    // spacing: 3 * 0.26 = 0.78 s. It ends at 1.48 s, inside the 1.5 s clip.
    Tone last = Note(0.78, 64, 0.7, {1.0f, 0.4f, 0.2f}, 0.5, 0.8f);
    last.vibratoHz = 5.0;
    last.vibratoDepth = 0.012;
    last.release = 0.25;
    AddTone(c.samples, r, last);
    eng::audio::synth::FinishOneShot(c, 0.6f);
    return c;
}

// The hole is full: a dull, low thud.
AudioClip HoleFull(int r) {
    AudioClip c = Blank(r, 0.38);
    AddTone(c.samples, r,
            Tone{.length = 0.36,
                 .freq = 95.0,
                 .freqEnd = 45.0,
                 .harmonics = {1.0f, 0.3f},
                 .attack = 0.003,
                 .decay = 0.09,
                 .release = 0.06});
    AddNoise(
        c.samples, r,
        Noise{.length = 0.08, .attack = 0.001, .decay = 0.02, .lowpassHz = 400.0, .gain = 1.5f, .seed = 31});
    eng::audio::synth::FinishOneShot(c, 0.85f);
    return c;
}

// A button tap: a tiny soft tick.
AudioClip Tap(int r) {
    AudioClip c = Blank(r, 0.06);
    AddTone(c.samples, r,
            Tone{.length = 0.05,
                 .freq = 1200.0,
                 .freqEnd = 900.0,
                 .attack = 0.001,
                 .decay = 0.012,
                 .release = 0.01});
    // The high-pass at 2000 Hz keeps the noise above the tone's fundamental, which falls from 1200
    // to 900 Hz.
    AddNoise(c.samples, r,
             Noise{.length = 0.012,
                   .attack = 0.001,
                   .release = 0.005,
                   .highpassHz = 2000.0,
                   .gain = 0.3f,
                   .seed = 5});
    eng::audio::synth::FinishOneShot(c, 0.5f);
    return c;
}

// A pop-up opens: a quick upward bloop with its octave.
AudioClip PopUp(int r) {
    AudioClip c = Blank(r, 0.2);
    AddTone(c.samples, r,
            Tone{.length = 0.16,
                 .freq = 440.0,
                 .freqEnd = 880.0,
                 .harmonics = {1.0f, 0.2f},
                 .attack = 0.005,
                 .decay = 0.06,
                 .release = 0.04});
    // Runs a fifth above the first sweep's range, 660 / 440 = 1.5, but starts 0.03 s later and
    // ends at 0.19 s of the clip's 0.2 s.
    AddTone(c.samples, r,
            Tone{.start = 0.03,
                 .length = 0.16,
                 .freq = 660.0,
                 .freqEnd = 1320.0,
                 .attack = 0.005,
                 .decay = 0.05,
                 .release = 0.04,
                 .gain = 0.4f});
    eng::audio::synth::FinishOneShot(c, 0.6f);
    return c;
}

// ---- the music

constexpr double kBeat = 60.0 / 90.0;
// At 90 beats a minute a beat is 0.667 s and a bar 2.667 s, so eight bars last 21.33 s. kChords
// takes its size from this number: raising it without adding chords still compiles, and the new
// bars are filled with note number 0.
constexpr int kBars = 8;
constexpr double kBar = 4.0 * kBeat;

// Note numbers count semitones: 12 make an octave, 7 a fifth. The tones are placed so that
// neighbouring chords move little; Am {57, 60, 64} and F {57, 60, 65} differ in one note by one
// semitone.
struct Chord {
    int bass;
    int tones[3];
};

// C, Am, F, G, C, Em, F, G: calm, in C major, and the last bar leads back into the first.
constexpr Chord kChords[kBars] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
                                  {43, {55, 59, 62}}, {48, {60, 64, 67}}, {40, {55, 59, 64}},
                                  {41, {57, 60, 65}}, {43, {55, 59, 62}}};

struct MelodyNote {
    int bar;
    double beat;
    int midi;
    double beats;
};

// The lengths in each bar add up to 4 beats, in bar 2 for example 1 + 0.5 + 0.5 + 1 + 1, so the
// line has no rests. The order of the entries does not matter, as the start is computed from bar
// and beat.
constexpr MelodyNote kMelody[] = {
    {0, 0, 76, 1},     {0, 1, 79, 1},     {0, 2, 81, 0.5},   {0, 2.5, 79, 0.5}, {0, 3, 76, 1},
    {1, 0, 72, 1.5},   {1, 1.5, 74, 0.5}, {1, 2, 76, 2},     {2, 0, 77, 1},     {2, 1, 76, 0.5},
    {2, 1.5, 74, 0.5}, {2, 2, 72, 1},     {2, 3, 69, 1},     {3, 0, 71, 1},     {3, 1, 74, 1},
    {3, 2, 79, 2},     {4, 0, 76, 1},     {4, 1, 79, 1},     {4, 2, 84, 1},     {4, 3, 83, 0.5},
    {4, 3.5, 81, 0.5}, {5, 0, 79, 1.5},   {5, 1.5, 76, 0.5}, {5, 2, 71, 2},     {6, 0, 72, 1},
    {6, 1, 74, 1},     {6, 2, 76, 1},     {6, 3, 77, 1},     {7, 0, 74, 2},     {7, 2, 71, 1},
    {7, 3, 67, 1},
};

// The music is bright enough at half the output rate; rendering it there halves the start-up cost.
AudioClip Music(int outputRate) {
    // An output rate of 48000 gives 24000 here and a clip of 512000 samples. The clip carries this
    // rate, so playback must go by its sampleRate and not by the rate asked for. The floor of 8000
    // still holds the highest partial of the melody: note 84 is about 1047 Hz, its third partial
    // about 3140 Hz, below the limit of 4000 Hz.
    const int r = std::max(8000, outputRate / 2);
    AudioClip c = Blank(r, kBars * kBar);
    std::vector<float>& out = c.samples;
    // The melody gets a buffer of its own so that the echo repeats it alone and leaves pad, bass
    // and arpeggio dry.
    std::vector<float> lead(out.size(), 0.0f);
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * kBar;
        const Chord& chord = kChords[bar];
        // A slow pad that overlaps into the next bar, so the chords blend.
        for (int tone : chord.tones) {
            // The extra 0.7 s covers the next chord's 0.6 s attack. In the last bar the pad runs
            // to about 22.03 s, and the final argument of AddTone wraps the part beyond 21.33 s to
            // the start of the loop.
            Tone pad = Note(t0, tone, kBar + 0.7, kPad, 0.0, 0.1f);
            pad.attack = 0.6;
            pad.release = 0.9;
            pad.vibratoHz = 0.35;
            pad.vibratoDepth = 0.0025;
            AddTone(out, r, pad, true);
        }
        // A round bass on beats one and three (the fifth).
        AddTone(out, r, Note(t0, chord.bass, 1.6 * kBeat, {1.0f, 0.3f}, 0.6, 0.3f), true);
        AddTone(out, r, Note(t0 + 2 * kBeat, chord.bass + 7, 1.6 * kBeat, {1.0f, 0.3f}, 0.6, 0.22f), true);
        // A quiet arpeggio in eighths keeps it moving.
        for (int step = 0; step < 8; ++step) {
            // Picks the tones in the order 0, 1, 2, 1, twice a bar and an octave up: for the first
            // chord 72, 76, 79, 76. Steps are 0.333 s apart and notes last 0.6 s, so they overlap.
            const int tone = chord.tones[(step % 4 == 3) ? 1 : step % 4 % 3] + 12;
            AddTone(out, r, Note(t0 + step * 0.5 * kBeat, tone, 0.6, {1.0f, 0.1f}, 0.12, 0.05f), true);
        }
    }
    for (const MelodyNote& n : kMelody) {
        // Adds a 0.6 s tail to the written length, so a note rings on under the next one. The
        // final note ends at about 21.93 s and its tail wraps into the first bar.
        const double length = n.beats * kBeat + 0.6;
        AddTone(lead, r, Note(n.bar * kBar + n.beat * kBeat, n.midi, length, kPluck, 0.45, 0.2f), true);
    }
    // A dotted-eighth echo on the melody, wrapped like everything else.
    const auto n = static_cast<long>(lead.size());
    // Three quarters of a beat is 0.5 s, 12000 samples at a rate of 24000; the second echo comes
    // after twice that.
    const long d1 = std::lround(0.75 * kBeat * r), d2 = 2 * d1;
    for (long i = 0; i < n; ++i) {
        // Adding n before the remainder keeps the index from going negative: with n = 512000 and
        // d1 = 12000, sample 0 reads 500000, the end of the melody. Reading lead and writing out
        // keeps an echo from being echoed again. The rate's floor of 8000 means n is not 0.
        const float echo = 0.3f * lead[static_cast<std::size_t>((i - d1 + n) % n)] +
                           0.12f * lead[static_cast<std::size_t>((i - d2 + 2 * n) % n)];
        out[static_cast<std::size_t>(i)] += lead[static_cast<std::size_t>(i)] + echo;
    }
    // Music takes the loop finish where the other recipes take FinishOneShot, since its end has to
    // join its start.
    eng::audio::synth::FinishLoop(c, 0.55f);
    return c;
}

using Recipe = std::function<AudioClip(int)>;

// Built on the first call and kept for the life of the program, so references to it stay valid.
// The order here is the order Names() returns.
const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static const std::vector<std::pair<std::string, Recipe>> recipes{
        {"swallow", Swallow},
        {"coin", Coin},
        {"grinder", Grinder},
        {"pickup", PickUp},
        {"upgrade", Upgrade},
        {"boostStart", BoostStart},
        {"boostEnd", BoostEnd},
        {"keyPiece", KeyPiece},
        {"keyComplete", KeyComplete},
        {"bridge", Bridge},
        {"levelComplete", LevelComplete},
        {"levelFailed", LevelFailed},
        {"holeFull", HoleFull},
        {"tap", Tap},
        {"popUp", PopUp},
        {kMusic, Music},
    };
    return recipes;
}

} // namespace

const std::vector<std::string>& Names() {
    // Copied from the recipe table once, on the first call, so a sound cannot be listed without
    // being renderable.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, recipe] : Recipes()) {
            list.push_back(name);
        }
        return list;
    }();
    return names;
}

bool Has(const std::string& name) {
    // An exact, case-sensitive match: "popUp" is found, "popup" is not.
    return std::find(Names().begin(), Names().end(), name) != Names().end();
}

// Renders afresh on each call and caches nothing, so a caller that plays a sound often should keep
// the clip. Recipes read the partial tables at the top, so static initialisation of those must be
// over before the first call.
AudioClip Make(const std::string& name, int sampleRate) {
    for (const auto& [n, recipe] : Recipes()) {
        if (n == name) {
            return recipe(sampleRate);
        }
    }
    // An unknown name gives a default-constructed clip rather than an error; Has tells the two
    // cases apart beforehand.
    return {};
}

// The same product that sizes the music clip, so it follows a change of tempo or bar count; the
// clip itself is rounded to whole samples.
double MusicSeconds() {
    return kBars * kBar;
}

} // namespace SoundBank
