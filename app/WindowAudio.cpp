#include "app/WindowAudio.h"

#include <chrono>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "services/SoundBank.h"

namespace {
constexpr int kSampleRate = eng::audio::Mixer::kDefaultSampleRate;
// 1,024 frames: about 21 ms between the game's call and the sound.
constexpr Uint16 kBlockFrames = 1024;
}  // namespace

class WindowAudio::Lock {
public:
    explicit Lock(SDL_AudioDeviceID device) : _device(device) {
        if (_device) {
            SDL_LockAudioDevice(_device);
        }
    }
    ~Lock() {
        if (_device) {
            SDL_UnlockAudioDevice(_device);
        }
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID _device;
};

WindowAudio::WindowAudio() : _mixer(kSampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::Log::Warning(std::string("audio: no sound: ") + SDL_GetError());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : SoundBank::Names()) {
        _mixer.AddClip(name, std::make_shared<eng::audio::AudioClip>(SoundBank::Make(name, kSampleRate)));
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();

    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &WindowAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device wants, the mixer always makes this.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        eng::Log::Warning(std::string("audio: no sound: cannot open an output: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    eng::Log::Info("audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " output, " +
                   std::to_string(kSampleRate) + " Hz stereo, " + std::to_string(SoundBank::Names().size()) +
                   " sounds made in " + std::to_string(ms) + " ms");
    SDL_PauseAudioDevice(_device, 0);
}

WindowAudio::~WindowAudio() {
    if (_device) {
        SDL_CloseAudioDevice(_device);  // waits for a callback still running
        _device = 0;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void WindowAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<WindowAudio*>(self);
    audio->_mixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(2 * sizeof(int16_t)));
}

void WindowAudio::Play(const eng::SoundPlay& play) {
    Lock lock(_device);
    _mixer.Play(play.name, play.volume, play.pitch, play.pan);
}

void WindowAudio::SetVoiceLimit(const std::string& sound, int voices) {
    Lock lock(_device);
    _mixer.SetVoiceLimit(sound, voices);
}

void WindowAudio::PlayMusic(const std::string& name) {
    Lock lock(_device);
    _mixer.PlayMusic(name);
}

void WindowAudio::StopMusic() {
    Lock lock(_device);
    _mixer.StopMusic();
}

void WindowAudio::SetGains(float sound, float music, bool paused) {
    Lock lock(_device);
    _mixer.SetGains(sound, music);
    _mixer.SetPaused(paused);
}
