/*
 * Plays the game's audio through an SDL device whose callback pulls mixed blocks from one mixer.
 * The constructor opens the device and starts it, then has the clips made one after another, on a
 * separate thread outside the browser. The game's calls, the clip maker and SDL's callback share
 * the mixer, so the first two take the device lock around each use. Shutdown runs in reverse: the
 * maker ends first, then the device closes.
 */
#include "app/WindowAudio.h"

#include "engine/Log.h"
#include "services/SoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kSampleRate = eng::audio::Mixer::kDefaultSampleRate;
// 1,024 frames: about 21 ms between the game's call and the sound.
constexpr Uint16 kBlockFrames = 1024;
} // namespace

// Holds the device lock for a scope. Device 0 is skipped: without a device neither callback nor
// maker thread exists, so the mixer needs no guarding.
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
    eng::Log::Info("audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                   " output, " + std::to_string(kSampleRate) + " Hz stereo, " +
                   std::to_string(SoundBank::Names().size()) + " sounds");
    SDL_PauseAudioDevice(_device, 0);
#ifdef __EMSCRIPTEN__
    // The page has no threads to spare: the sounds are made before the first frame instead.
    MakeSounds();
#else
    _maker = std::thread([this] { MakeSounds(); });
#endif
}

void WindowAudio::MakeSounds() {
    // The short sounds first: they are wanted at the first tap; the music takes longest.
    std::vector<std::string> order = SoundBank::Names();
    // Stable, so the other sounds keep the bank's order: a, music, b becomes a, b, music.
    std::stable_partition(order.begin(), order.end(),
                          [](const std::string& n) { return n != SoundBank::kMusic; });
    for (const std::string& name : order) {
        if (_stop.load()) {
            return;
        }
        // Made before the lock is taken, since holding it through the synthesis would keep the
        // callback waiting and break up the sound.
        auto clip = std::make_shared<eng::audio::AudioClip>(SoundBank::Make(name, kSampleRate));
        Lock lock(_device);
        _mixer.AddClip(name, std::move(clip));
        // Checked under the same lock that adds the clip, so a request is not lost: one made
        // earlier is found here, a later one finds the clip present.
        if (name == _music) {
            _mixer.PlayMusic(name);
        }
    }
}

WindowAudio::~WindowAudio() {
    _stop.store(true);
    // Join before closing: the maker still uses the device and mixer. It tests the flag between
    // clips, so this can wait for the clip in progress.
    if (_maker.joinable()) {
        _maker.join();
    }
    if (_device) {
        SDL_CloseAudioDevice(_device); // waits for a callback still running
        _device = 0;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void WindowAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<WindowAudio*>(self);
    // A stereo frame is 2 x 2 = 4 bytes, so a 4,096-byte block asks for 1,024 frames. SDL already
    // holds the device lock during the callback.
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
    _music = name;
    _mixer.PlayMusic(name);
}

void WindowAudio::StopMusic() {
    Lock lock(_device);
    // Forgotten too, or a music clip finished later would start after the stop.
    _music.clear();
    _mixer.StopMusic();
}

void WindowAudio::SetGains(float sound, float music, bool paused) {
    Lock lock(_device);
    _mixer.SetGains(sound, music);
    _mixer.SetPaused(paused);
}
