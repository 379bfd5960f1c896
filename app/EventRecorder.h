#pragma once
// Watches every game event: counts them by name for the summary and, with --events, prints one
// JSON line per event on stdout ({"frame":1,"time":0.0167,"event":"GameInitEvent"}).
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Audio;
}

class EventRecorder {
public:
    EventRecorder(bool print, std::FILE* out) : _print(print), _out(out) {}
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    ~EventRecorder();

    // Subscribes to the game's static events; call before the game scene loads so the
    // recorder sees every raise.
    void Attach();
    void Detach();
    // One "Sound" line per sound the audio plays:
    // {"event":"Sound","name":"swallow","volume":0.45,"pitch":0.97}.
    void WatchAudio(eng::Audio& audio);
    void Record(const std::string& name, nlohmann::json args = nullptr);
    [[nodiscard]] const std::map<std::string, int64_t>& counts() const { return _counts; }

private:
    bool _print;
    std::FILE* _out;
    bool _attached = false;
    eng::Audio* _audio = nullptr;
    std::map<std::string, int64_t> _counts;
};
