#pragma once
// Our own software mixer: it sums the voices of short clips (each with its volume, pitch and
// pan) and one looping music clip into interleaved stereo. The audio device's callback calls
// Mix; everything else is called from the game's thread. The mixer itself takes no lock: the
// caller serialises (the SDL player locks its device around every call).
//
// Why its own: the sounds are synthesised in memory, so there is nothing to decode, and the
// game needs a pitch per voice (the swallow's pitch follows the size of what was eaten), which
// a channel-based mixer library does not offer. Kept small and testable without a device.
//
// Nothing here may click: gain changes (switches, ducking, pause) glide over a few
// milliseconds, a voice dropped to make room fades out, music starts and stops with a fade.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng::audio {

class Mixer {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kDefaultMaxVoices = 24;

    explicit Mixer(int sampleRate = kDefaultSampleRate, int maxVoices = kDefaultMaxVoices);

    [[nodiscard]] int sampleRate() const { return _sampleRate; }

    void AddClip(const std::string& name, ClipPtr clip);
    [[nodiscard]] bool HasClip(const std::string& name) const { return _clips.count(name) != 0; }
    // At most `voices` voices of this clip sound at once (at least 1); a new one drops the oldest.
    void SetVoiceLimit(const std::string& name, int voices);

    // Starts a voice; returns its id, or 0 for an unknown clip or a pitch that is not positive.
    // Volume is clamped to [0, 1], pan to [-1 (left), 1 (right)].
    uint64_t Play(const std::string& name, float volume, float pitch, float pan);
    // True while the voice is sounding and not being faded out to make room.
    [[nodiscard]] bool IsPlaying(uint64_t voice) const;
    [[nodiscard]] int activeVoices() const;

    // Loops the clip seamlessly (sample after the last is the first) from its start, fading in.
    // The same music again keeps playing where it is.
    void PlayMusic(const std::string& name);
    void StopMusic(); // fades out
    [[nodiscard]] bool musicPlaying() const { return _music.clip != nullptr && !_music.stopping; }

    // Targets that the output glides to: every sound voice is scaled by `sound`, the music by
    // `music`. Both start at 0, so the first sound after a silent start fades in rather than
    // jumping.
    void SetGains(float sound, float music);
    // Paused: the output glides to silence and then no voice advances until resumed.
    void SetPaused(bool paused) { _paused = paused; }

    // Interleaved stereo, `frames` frames. Sums every voice and hard-clips the sum to [-1, 1].
    void Mix(float* stereo, int frames);
    void Mix(int16_t* stereo, int frames);

private:
    struct Voice {
        uint64_t id = 0;
        const AudioClip* clip = nullptr; // kept alive by _clips
        std::string name;
        double position = 0.0; // in clip samples
        double step = 1.0;     // clip samples per output frame
        float left = 1.0f, right = 1.0f;
        int fadeOut = -1; // frames left of the fade of a dropped voice; -1: not fading
    };
    struct Music {
        const AudioClip* clip = nullptr;
        std::string name;
        double position = 0.0;
        double step = 1.0;
        float fade = 0.0f; // 0 to 1
        bool stopping = false;
    };

    std::map<std::string, ClipPtr> _clips;
    std::map<std::string, int> _voiceLimits;
    std::vector<Voice> _voices;
    Music _music;
    std::vector<float> _scratch;
    std::vector<float> _mixBuffer;
    int _sampleRate;
    int _maxVoices;
    uint64_t _nextId = 1;
    float _soundTarget = 0.0f, _musicTarget = 0.0f;
    float _soundGain = 0.0f, _musicGain = 0.0f;
    float _pauseGain = 1.0f;
    bool _paused = false;
    // Frames over which a dropped voice fades out, and the per-frame step of every gain glide.
    int _dropFadeFrames;
    float _glideStep;
    float _musicFadeStep;
};

} // namespace eng::audio
