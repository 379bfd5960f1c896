#pragma once
// The windowed game's audio player: one SDL output stream (48 kHz, 16-bit stereo) fed by our own
// mixer (engine/audio/Mixer.h, which says why it is ours). The sounds of SoundBank are made on a
// thread of the player's own, so neither the window nor the first frame waits for them: a sound
// asked for before it exists is skipped, the music starts as soon as it is made. The browser page
// has no threads, so there they are made before the first frame. Calls come from the game's
// thread and lock the device against its callback. Works with any SDL audio driver, the disk
// driver included
// (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE records exactly what was mixed).
//
// When no device can be opened the player says so once in the log and the game runs silent.
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <atomic>
#include <string>
#include <thread>

class WindowAudio final : public eng::AudioOutput {
public:
    WindowAudio();
    ~WindowAudio() override;
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    // False when there is no device: plays go nowhere.
    [[nodiscard]] bool open() const { return _device != 0; }

    void Play(const eng::SoundPlay& play) override;
    void SetVoiceLimit(const std::string& sound, int voices) override;
    void PlayMusic(const std::string& name) override;
    void StopMusic() override;
    void SetGains(float sound, float music, bool paused) override;

private:
    class Lock;
    static void Callback(void* self, Uint8* stream, int bytes);

    void MakeSounds();

    eng::audio::Mixer _mixer;
    SDL_AudioDeviceID _device = 0;
    std::string _music; // the music asked for (under the lock): started when its clip arrives
    std::atomic<bool> _stop{false};
    std::thread _maker;
};
