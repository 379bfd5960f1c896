/*
 * Filters and clamps requests, keeps the lasting state (volumes, switches, music name, voice
 * limits) and passes the result to the current output. Setters store their value, then push both
 * bus gains through ApplyGains. Because the state lives here, an output set later is brought up to
 * date by replaying it.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

namespace eng {

namespace {
float Unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

// _output starts at the object's own record and SetOutput never leaves it null, so the calls
// through it need no check.
Audio::Audio() : _output(&_recording) {
    ApplyGains();
}

void Audio::SetOutput(AudioOutput* output) {
    _output = output ? output : &_recording;
    for (const auto& [sound, voices] : _voiceLimits) {
        _output->SetVoiceLimit(sound, voices);
    }
    // Gains go before the music, so that it starts at the right loudness.
    ApplyGains();
    if (!_music.empty()) {
        _output->PlayMusic(_music);
    }
}

bool Audio::Play(const std::string& name, float volume, float pitch, float pan) {
    // The form !(pitch > 0) also refuses NaN, which pitch <= 0 would let through.
    if (_muted || !_soundOn || _paused || name.empty() || !(pitch > 0.0f)) {
        return false;
    }
    const SoundPlay play{name, Unit(volume), pitch, std::clamp(pan, -1.0f, 1.0f)};
    _output->Play(play);
    ++_playedCount;
    SoundPlayed.Invoke(play);
    return true;
}

void Audio::SetVoiceLimit(const std::string& sound, int voices) {
    _voiceLimits[sound] = voices;
    _output->SetVoiceLimit(sound, voices);
}

void Audio::PlayMusic(const std::string& name) {
    _music = name;
    _output->PlayMusic(name);
}

void Audio::StopMusic() {
    _music.clear();
    _output->StopMusic();
}

void Audio::SetMasterVolume(float volume) {
    _master = Unit(volume);
    ApplyGains();
}
void Audio::SetSoundVolume(float volume) {
    _sound = Unit(volume);
    ApplyGains();
}
void Audio::SetMusicVolume(float volume) {
    _musicVolume = Unit(volume);
    ApplyGains();
}
void Audio::SetSoundOn(bool on) {
    _soundOn = on;
    ApplyGains();
}
void Audio::SetMusicOn(bool on) {
    _musicOn = on;
    ApplyGains();
}
void Audio::SetMuted(bool muted) {
    _muted = muted;
    ApplyGains();
}
void Audio::SetPaused(bool paused) {
    _paused = paused;
    ApplyGains();
}
void Audio::SetMusicDuck(float gain) {
    _duck = Unit(gain);
    ApplyGains();
}

float Audio::soundGain() const {
    return (_muted || !_soundOn) ? 0.0f : _master * _sound;
}

float Audio::musicGain() const {
    // Factors within 0 to 1 keep the product there: master 0.5, music 0.8 and duck 0.25 give 0.1.
    return (_muted || !_musicOn) ? 0.0f : _master * _musicVolume * _duck;
}

void Audio::ApplyGains() {
    _output->SetGains(soundGain(), musicGain(), _paused);
}

} // namespace eng
