/*
 * Builds sounds by adding enveloped tones and filtered noise into a sample buffer, then finishing
 * it as a one-shot or a loop. The caller sizes the buffer first, since the layers never grow it;
 * because they add, several can overlap. Finishing comes last: it removes the constant offset and
 * scales the sum to the wanted peak, whatever the layers added up to.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::audio::synth {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Envelope at `t` seconds into a sound of `length`: linear attack, optional exponential decay,
// linear release to exactly zero at the end.
double Envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    // Decay counts from the end of the attack, so it starts at 1 with no step. With length 1,
    // attack 0.1, decay 0.5 and release 0.2, t = 0.9 gives exp(-1.6) * 0.5, about 0.1.
    double e = attack > 0.0 && t < attack ? t / attack : 1.0;
    if (decay > 0.0 && t > attack) {
        e *= std::exp(-(t - attack) / decay);
    }
    const double untilEnd = length - t;
    if (release > 0.0 && untilEnd < release) {
        e *= untilEnd / release;
    }
    return e;
}

// With wrap, a tail past the end lands at the start, which keeps a loop seamless: in 100 samples,
// 105 becomes 5 and -1 becomes 99. Without it, samples outside the buffer are dropped. The empty
// check must precede the modulo, which would divide by zero.
void Add(std::vector<float>& out, long index, double value, bool wrap) {
    const long n = static_cast<long>(out.size());
    if (n == 0) {
        return;
    }
    if (wrap) {
        index %= n;
        if (index < 0) {
            index += n;
        }
    } else if (index < 0 || index >= n) {
        return;
    }
    out[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

} // namespace

double NoteHz(double midi) {
    // Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractions fall between semitones.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

void AddTone(std::vector<float>& out, int rate, const Tone& tone, bool wrap) {
    const long first = std::lround(tone.start * rate);
    const long count = std::lround(tone.length * rate);
    const double nyquist = 0.5 * rate;
    // The glide is geometric, so the pitch moves evenly to the ear: from 200 to 800 Hz, halfway is
    // 400, not 500. A freqEnd of 0 or less holds the pitch.
    const double ratio = tone.freqEnd > 0.0 ? tone.freqEnd / tone.freq : 1.0;
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = tone.freq * (ratio == 1.0 ? 1.0 : std::pow(ratio, t / tone.length));
        if (tone.vibratoHz > 0.0) {
            f *= 1.0 + tone.vibratoDepth * std::sin(kTau * tone.vibratoHz * t);
        }
        double v = 0.0;
        for (std::size_t k = 0; k < tone.harmonics.size(); ++k) {
            const double partial = static_cast<double>(k + 1);
            // Partials at or above half the sample rate would fold back as false tones. The test
            // is made per sample because glide and vibrato move f: at 48000 Hz, a 5000 Hz tone
            // keeps its fourth partial and loses its fifth.
            if (f * partial < nyquist) {
                v += static_cast<double>(tone.harmonics[k]) * std::sin(partial * phase);
            }
        }
        // Phase is accumulated rather than computed as f * t, so a changing frequency bends the
        // wave without jumps.
        phase += kTau * f / rate;
        if (phase > kTau * 1024.0) {
            // Taking off whole turns changes no partial, since each is an integer multiple, and
            // keeps the phase small enough to stay precise.
            phase = std::fmod(phase, kTau);
        }
        Add(out, first + i,
            v * static_cast<double>(tone.gain) *
                Envelope(t, tone.length, tone.attack, tone.decay, tone.release),
            wrap);
    }
}

void AddNoise(std::vector<float>& out, int rate, const Noise& noise, bool wrap) {
    const long first = std::lround(noise.start * rate);
    const long count = std::lround(noise.length * rate);
    // The same seed gives the same noise on each run; 0 falls back to 1.
    uint32_t state = noise.seed ? noise.seed : 1u;
    // One-pole filters: enough to turn white noise into a thump, a hiss or a whoosh.
    const double lp = noise.lowpassHz > 0.0 ? 1.0 - std::exp(-kTau * noise.lowpassHz / rate) : 1.0;
    const double hp = noise.highpassHz > 0.0 ? std::exp(-kTau * noise.highpassHz / rate) : 0.0;
    double low = 0.0, prevIn = 0.0, high = 0.0;
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits are mapped to [-1, 1); the low bits of such a generator are its least
        // random.
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        // With no low-pass, lp is 1 and low simply follows the white noise.
        low += lp * (white - low);
        double v = low;
        if (noise.highpassHz > 0.0) {
            // Only changes of the input feed the high-pass, so a steady level dies away.
            high = hp * (high + v - prevIn);
            prevIn = v;
            v = high;
        }
        const double t = static_cast<double>(i) / rate;
        Add(out, first + i,
            v * static_cast<double>(noise.gain) *
                Envelope(t, noise.length, noise.attack, noise.decay, noise.release),
            wrap);
    }
}

void FinishOneShot(AudioClip& clip, float peak) {
    std::vector<float>& s = clip.samples;
    const std::size_t n = s.size();
    if (n < 2) {
        s.assign(n, 0.0f);
        return;
    }
    // Remove the mean in the shape of a Hann window: the sum becomes zero and the ends, where
    // the window is zero, are left untouched.
    double sum = 0.0, windowSum = 0.0;
    std::vector<double> window(n);
    for (std::size_t i = 0; i < n; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(kTau * static_cast<double>(i) / static_cast<double>(n - 1));
        sum += static_cast<double>(s[i]);
        windowSum += window[i];
    }
    // Subtracting k times the window removes exactly the sum: over 5 samples the window is 0, 0.5,
    // 1, 0.5, 0, so a sum of 1 gives k = 0.5 and takes off 0.25, 0.5 and 0.25.
    const double k = sum / windowSum;
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = static_cast<float>(static_cast<double>(s[i]) - k * window[i]);
    }
    // Capping at half the length keeps the two fades from overlapping in very short clips. At
    // 48000 Hz they take 96 and 240 samples.
    const std::size_t fadeIn = std::min(n / 2, static_cast<std::size_t>(0.002 * clip.sampleRate));
    const std::size_t fadeOut = std::min(n / 2, static_cast<std::size_t>(0.005 * clip.sampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
    // The fades moved the mean a hair; a second windowed pass takes it back out.
    sum = 0.0;
    for (float v : s) {
        sum += static_cast<double>(v);
    }
    const double k2 = sum / windowSum;
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = static_cast<float>(static_cast<double>(s[i]) - k2 * window[i]);
    }
    // Scaling comes last because a plain factor disturbs neither the zero mean nor the faded ends.
    // A silent clip is left alone, as its peak would divide by zero.
    const float p = Peak(s);
    if (p > 0.0f) {
        for (float& v : s) {
            v *= peak / p;
        }
    }
}

void FinishLoop(AudioClip& clip, float peak) {
    std::vector<float>& s = clip.samples;
    // A constant shift leaves the step from the last sample to the first as it was; a fade or
    // window would be heard as a dip on each lap.
    const double mean = Mean(s);
    for (float& v : s) {
        v = static_cast<float>(static_cast<double>(v) - mean);
    }
    const float p = Peak(s);
    if (p > 0.0f) {
        for (float& v : s) {
            v *= peak / p;
        }
    }
}

float Peak(const std::vector<float>& samples) {
    float p = 0.0f;
    for (float v : samples) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

double Mean(const std::vector<float>& samples) {
    if (samples.empty()) {
        return 0.0;
    }
    // Summed in double, so that long clips do not lose small samples to rounding.
    double sum = 0.0;
    for (float v : samples) {
        sum += static_cast<double>(v);
    }
    return sum / static_cast<double>(samples.size());
}

double Rms(const std::vector<float>& samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float v : samples) {
        sum += static_cast<double>(v) * static_cast<double>(v);
    }
    // Squaring keeps opposite signs from cancelling: 0.5 and -0.5 have mean 0 but RMS 0.5.
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace eng::audio::synth
