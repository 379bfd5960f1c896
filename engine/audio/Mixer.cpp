/*
 * Turns named clips into a stereo stream, resampling each by linear interpolation. Starting a
 * sound appends a voice that points at its clip, while the music has a single slot of its own; the
 * gain and pause setters only store targets. Time passes in Mix alone: it steps the gains, adds
 * the voices and then the music, and removes what has ended. Clips must be added before they are
 * played by name.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {

namespace {
// A dropped voice fades out over 5 ms: short enough to make room at once, long enough not to click.
constexpr double kDropFadeSeconds = 0.005;
// Gains (switches, ducking, pause) glide from 0 to 1 in 20 ms.
constexpr double kGlideSeconds = 0.02;
// The music fades in over a second when it starts and out over half a second when it stops.
constexpr double kMusicFadeInSeconds = 1.0;
constexpr double kMusicFadeOutSeconds = 0.5;

// Stops exactly on the target instead of overshooting, so a gain gliding to 0 really reaches 0,
// which the pause test in Mix relies on.
float Toward(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
} // namespace

// Both arguments are raised to at least 1, so the steps never divide by zero. At 48000 Hz a
// dropped voice fades over 240 frames and a full glide takes 960.
Mixer::Mixer(int sampleRate, int maxVoices)
    : _sampleRate(std::max(1, sampleRate)), _maxVoices(std::max(1, maxVoices)),
      _dropFadeFrames(std::max(1, static_cast<int>(kDropFadeSeconds * _sampleRate))),
      _glideStep(static_cast<float>(1.0 / (kGlideSeconds * _sampleRate))),
      _musicFadeStep(static_cast<float>(1.0 / (kMusicFadeInSeconds * _sampleRate))) {}

void Mixer::AddClip(const std::string& name, ClipPtr clip) {
    // Mix computes size() - 1 on unsigned sizes and reads the first music sample unasked, so an
    // empty clip must never get in.
    if (clip && !clip->samples.empty() && clip->sampleRate > 0) {
        _clips[name] = std::move(clip);
    }
}

void Mixer::SetVoiceLimit(const std::string& name, int voices) {
    // Voices already sounding are not cut here; a lower limit takes effect at the next Play of
    // this name.
    _voiceLimits[name] = std::max(1, voices);
}

uint64_t Mixer::Play(const std::string& name, float volume, float pitch, float pan) {
    auto it = _clips.find(name);
    if (it == _clips.end() || !(pitch > 0.0f)) {
        return 0;
    }
    // Leaves at most limit - 1 matching voices, so the new one fits. New voices are appended and
    // removal keeps the order, so walking from the front meets the oldest first: with limit 2 and
    // two sounding, the first gets its fade and the count falls to 1. Fading voices are not
    // counted, so _voices can briefly hold more than _maxVoices.
    auto dropOldest = [this](auto&& matches, int limit) {
        int count = 0;
        for (const Voice& v : _voices) {
            count += (v.fadeOut < 0 && matches(v)) ? 1 : 0;
        }
        for (Voice& v : _voices) {
            if (count < limit) {
                break;
            }
            if (v.fadeOut < 0 && matches(v)) {
                v.fadeOut = _dropFadeFrames;
                --count;
            }
        }
    };
    auto limit = _voiceLimits.find(name);
    dropOldest([&name](const Voice& v) { return v.name == name; },
               limit == _voiceLimits.end() ? _maxVoices : limit->second);
    // The total limit comes second, so voices just dropped by the clip's own limit already count
    // as gone and no extra one is lost.
    dropOldest([](const Voice&) { return true; }, _maxVoices);

    Voice voice;
    voice.id = _nextId++;
    voice.clip = it->second.get();
    voice.name = name;
    // Clip samples per output frame: a 24000 Hz clip at pitch 1 moves 0.5 per frame at 48000 Hz
    // output, and 1.0 at pitch 2.
    voice.step = static_cast<double>(pitch) * voice.clip->sampleRate / _sampleRate;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // A balance law: the centre plays at full volume on both sides, a side fades the other out.
    voice.left = v * std::min(1.0f, 1.0f - p);
    // Pan 0.5 gives left 0.5 and right 1.0 times the volume.
    voice.right = v * std::min(1.0f, 1.0f + p);
    _voices.push_back(std::move(voice));
    return _voices.back().id;
}

bool Mixer::IsPlaying(uint64_t voice) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [voice](const Voice& v) { return v.id == voice && v.fadeOut < 0; });
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.fadeOut < 0; }));
}

void Mixer::PlayMusic(const std::string& name) {
    auto it = _clips.find(name);
    if (it == _clips.end()) {
        return;
    }
    // The clip is compared, not the name. A stop that is taken back fades in again from the level
    // it had reached, without a jump.
    if (_music.clip == it->second.get()) {
        _music.stopping = false; // a stop under way is taken back
        return;
    }
    _music = Music{};
    _music.clip = it->second.get();
    _music.name = name;
    _music.step = static_cast<double>(_music.clip->sampleRate) / _sampleRate;
}

void Mixer::StopMusic() {
    // With no music the flag stays false, so there is no stop left over for the next start.
    _music.stopping = _music.clip != nullptr;
}

void Mixer::SetGains(float sound, float music) {
    _soundTarget = std::clamp(sound, 0.0f, 1.0f);
    _musicTarget = std::clamp(music, 0.0f, 1.0f);
}

void Mixer::Mix(float* stereo, int frames) {
    if (frames <= 0) {
        return;
    }
    std::fill(stereo, stereo + 2 * static_cast<std::size_t>(frames), 0.0f);
    // The glide to silence has to finish first; until then voices and music still advance, so a
    // pause does not cut off mid-wave.
    if (_paused && _pauseGain <= 0.0f) {
        return; // nothing advances while paused
    }
    // The gains of this block, frame by frame: sounds in the first half, music in the second.
    _scratch.resize(2 * static_cast<std::size_t>(frames));
    float* soundGain = _scratch.data();
    float* musicGain = _scratch.data() + frames;
    const float musicFadeOut = static_cast<float>(1.0 / (kMusicFadeOutSeconds * _sampleRate));
    // Gains are stepped once per frame before any mixing, so all voices share the same curve;
    // stepping them inside the voice loop would make glides faster with more voices.
    for (int i = 0; i < frames; ++i) {
        _pauseGain = Toward(_pauseGain, _paused ? 0.0f : 1.0f, _glideStep);
        _soundGain = Toward(_soundGain, _soundTarget, _glideStep);
        _musicGain = Toward(_musicGain, _musicTarget, _glideStep);
        if (_music.clip) {
            _music.fade = _music.stopping ? std::max(0.0f, _music.fade - musicFadeOut)
                                          : std::min(1.0f, _music.fade + _musicFadeStep);
        }
        soundGain[i] = _soundGain * _pauseGain;
        musicGain[i] = _musicGain * _pauseGain * _music.fade;
    }

    for (Voice& v : _voices) {
        const std::vector<float>& s = v.clip->samples;
        // Interpolation needs a following sample, so a voice ends on reaching the last one; below
        // it, s[index + 1] is in range.
        const double last = static_cast<double>(s.size() - 1);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= last || v.fadeOut == 0) {
                v.position = last;
                v.fadeOut = 0; // finished: removed below
                break;
            }
            const auto index = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(index));
            float sample = s[index] + (s[index + 1] - s[index]) * frac;
            sample *= soundGain[i];
            if (v.fadeOut > 0) {
                // The count is used before it is lowered, so the fade runs from full gain down to
                // 1/_dropFadeFrames, and 0 then marks the voice for removal.
                sample *= static_cast<float>(v.fadeOut) / static_cast<float>(_dropFadeFrames);
                --v.fadeOut;
            }
            stereo[2 * i] += sample * v.left;
            stereo[2 * i + 1] += sample * v.right;
            v.position += v.step;
        }
    }
    _voices.erase(
        std::remove_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.fadeOut == 0; }),
        _voices.end());

    if (_music.clip) {
        const std::vector<float>& s = _music.clip->samples;
        // The loop is a full size() long, not size() - 1, because the stretch from the last sample
        // back to the first also plays: with 4 samples, position 3.5 blends s[3] and s[0].
        const double length = static_cast<double>(s.size());
        for (int i = 0; i < frames; ++i) {
            const auto index = static_cast<std::size_t>(_music.position);
            const std::size_t next =
                index + 1 < s.size() ? index + 1 : 0; // the loop closes on the first sample
            const float frac = static_cast<float>(_music.position - static_cast<double>(index));
            const float sample = (s[index] + (s[next] - s[index]) * frac) * musicGain[i];
            stereo[2 * i] += sample;
            stereo[2 * i + 1] += sample;
            _music.position += _music.step;
            if (_music.position >= length) {
                // Subtracting the length rather than resetting to 0 keeps the fraction, so the
                // loop does not drift: 4.2 in a loop of 4 becomes 0.2.
                _music.position -= length;
            }
        }
        // The slot is freed only once the fade has reached zero, after this block has been mixed
        // with it.
        if (_music.stopping && _music.fade <= 0.0f) {
            _music = Music{};
        }
    }

    for (int i = 0; i < 2 * frames; ++i) {
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
    }
}

void Mixer::Mix(int16_t* stereo, int frames) {
    if (frames <= 0) {
        return;
    }
    _mixBuffer.resize(
        2 * static_cast<std::size_t>(frames)); // grows once: the device asks for the same block each time
    Mix(_mixBuffer.data(), frames);
    for (std::size_t i = 0; i < _mixBuffer.size(); ++i) {
        // The float Mix has already clamped to [-1, 1], so the scaled value stays within ±32767
        // and fits.
        stereo[i] = static_cast<int16_t>(std::lrint(_mixBuffer[i] * 32767.0f));
    }
}

} // namespace eng::audio
