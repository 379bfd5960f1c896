#pragma once
// The engine's audio, free of any device: game code plays named sounds and the music through it
// without knowing what makes them heard. One Audio belongs to each Engine (Engine::audio()).
//
// What it decides: whether a sound is played at all (not while muted, paused or with sounds
// switched off) and how loud the two buses are (master, sound and music volumes, the switches,
// the mute of a run, the music's ducking under an advert). What it hands on: the plays and the
// gains, to an AudioOutput. Without an output of its own (headless runs, tests) it keeps a
// silent record of everything that was played.
#include "engine/Event.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace eng {

struct SoundPlay {
    std::string name;
    float volume = 1.0f; // 0 to 1, before the bus volumes
    float pitch = 1.0f;  // playback speed: 2 is an octave up and half as long
    float pan = 0.0f;    // -1 left, 0 centre, 1 right
};

// What makes the audio heard: the windowed app's SDL player, or the silent record.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(const SoundPlay& play) = 0;
    // At most `voices` voices of `sound` at once; a new one drops the oldest.
    virtual void SetVoiceLimit(const std::string& sound, int voices) = 0;
    virtual void PlayMusic(const std::string& name) = 0;
    virtual void StopMusic() = 0;
    // Final gains of the two buses (0 to 1) and whether everything holds still.
    virtual void SetGains(float sound, float music, bool paused) = 0;
};

// The silent output: remembers what it was told, for headless runs and tests. It keeps the
// latest kKeptPlays plays only, so a long headless run does not grow with every sound.
class RecordingAudioOutput final : public AudioOutput {
public:
    static constexpr std::size_t kKeptPlays = 1024;

    void Play(const SoundPlay& play) override {
        if (plays.size() >= kKeptPlays) {
            plays.pop_front();
        }
        plays.push_back(play);
    }
    void SetVoiceLimit(const std::string&, int) override {}
    void PlayMusic(const std::string& name) override { music = name; }
    void StopMusic() override { music.clear(); }
    void SetGains(float sound, float music_, bool paused_) override {
        soundGain = sound;
        musicGain = music_;
        paused = paused_;
    }

    std::deque<SoundPlay> plays; // oldest first
    std::string music;           // empty: no music
    float soundGain = 0.0f, musicGain = 0.0f;
    bool paused = false;
};

class Audio {
public:
    Audio();

    // A null output goes back to the silent record. The output must outlive its use here.
    void SetOutput(AudioOutput* output);
    [[nodiscard]] RecordingAudioOutput& recording() { return _recording; }

    // Plays a sound unless muted, paused or with sounds off. Returns whether it was played.
    bool Play(const std::string& name, float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f);
    void SetVoiceLimit(const std::string& sound, int voices);
    // The music keeps its place while it is switched off or muted: switching it on again
    // brings it back without a restart.
    void PlayMusic(const std::string& name);
    void StopMusic();
    [[nodiscard]] const std::string& music() const { return _music; }

    void SetMasterVolume(float volume); // 0 to 1
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);
    void SetMuted(bool muted); // everything off, whatever the switches say
    void SetPaused(bool paused);
    void SetMusicDuck(float gain); // 0 to 1: a factor on the music (1: not ducked)

    [[nodiscard]] bool soundOn() const { return _soundOn; }
    [[nodiscard]] bool musicOn() const { return _musicOn; }
    [[nodiscard]] bool muted() const { return _muted; }
    [[nodiscard]] bool paused() const { return _paused; }
    [[nodiscard]] float soundGain() const;
    [[nodiscard]] float musicGain() const;
    [[nodiscard]] int64_t playedCount() const { return _playedCount; }

    // Raised for every sound that was played (not for those dropped).
    Event<const SoundPlay&> SoundPlayed;

private:
    void ApplyGains();

    RecordingAudioOutput _recording;
    std::map<std::string, int> _voiceLimits; // handed to every new output
    AudioOutput* _output;
    std::string _music;
    float _master = 1.0f, _sound = 1.0f, _musicVolume = 1.0f, _duck = 1.0f;
    bool _soundOn = true, _musicOn = true, _muted = false, _paused = false;
    int64_t _playedCount = 0;
};

} // namespace eng
