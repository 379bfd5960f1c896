/*
 * Counts game events by name and, when printing is on, writes each as one JSON line. Attach hooks
 * a small function onto each event source, and each function turns its event's values into JSON
 * and calls Record. WatchAudio does the same for one Audio object and can be used without Attach.
 * Subscriptions are keyed by the recorder's address, so Detach can remove them; an event added to
 * Attach needs its counterpart there. The counts outlive Detach.
 */
#include "app/EventRecorder.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "framework/InputManager.h"
#include "gameplay/BuffManager.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "services/AdManager.h"
#include "ui/UIDevControls.h"

#include <cmath>

namespace {
nlohmann::json MoneyJson(const BigMoney& m) {
    return {{"text", m.ToString()}, {"significant", m.significant}, {"power", m.power}};
}
} // namespace

// The subscribed functions hold `this`, and the static events outlive the recorder, so they must
// be removed before it goes.
EventRecorder::~EventRecorder() {
    Detach();
}

void EventRecorder::Attach() {
    // A second call would subscribe again, and one raise could then be counted twice.
    if (_attached) {
        return;
    }
    _attached = true;
    const void* t = this;
    GameManager::GameInitEvent.Add(t, [this] { Record("GameInitEvent"); });
    GameManager::LevelLoadEvent.Add(t, [this] {
        Record("LevelLoadEvent", {{"level", GameManager::CurrentLevel}});
    });
    GameManager::LevelStartEvent.Add(t, [this] {
        Record("LevelStartEvent", {{"level", GameManager::CurrentLevel}});
    });
    GameManager::LevelFailEvent.Add(t, [this] {
        Record("LevelFailEvent", {{"level", GameManager::CurrentLevel}});
    });
    GameManager::LevelSuccessEvent.Add(t, [this] {
        Record("LevelSuccessEvent", {{"level", GameManager::CurrentLevel}});
    });
    GameManager::LevelEndEvent.Add(t, [this] {
        Record("LevelEndEvent", {{"level", GameManager::CurrentLevel}});
    });
    EventManager::MoneyUpdateEvent.Add(t, [this] { Record("MoneyUpdateEvent"); });
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        // Each kind brings its own event and name, and the function keeps a copy of the name so it
        // does not depend on `info` after the loop.
        info.refreshEvent->Add(t, [this, name = std::string(info.refreshEventName)] { Record(name); });
    }
    EventManager::HoleEatObjectEvent.Add(t, [this](eng::GameObject* go) {
        // A raise without an object, or with one that has no Eatable, is still recorded, with tilt
        // and fall as 0.
        const Eatable* eatable = go ? go->GetComponent<Eatable>() : nullptr;
        // Rounded: a tenth of a degree and a millisecond say all there is to the feel.
        const double tilt =
            eatable ? std::round(static_cast<double>(eatable->swallowTilt()) * 10.0) / 10.0 : 0.0;
        const double fall =
            eatable ? std::round(static_cast<double>(eatable->swallowFall()) * 1000.0) / 1000.0 : 0.0;
        Record("HoleEatObjectEvent",
               {{"object", go ? go->name : std::string()}, {"tilt", tilt}, {"fall", fall}});
    });
    AdManager::ShowInterstitialEvent.Add(t, [this] { Record("ShowInterstitialEvent"); });
    AdManager::ShowRewardedEvent.Add(t, [this](RewardImpressionType type) {
        Record("ShowRewardedEvent", {{"type", std::string(ToString(type))}});
    });
    AdManager::RewardedFinishedEvent.Add(
        t, [this](RewardImpressionType type, TavoniGames::Advertisements::NQRewardedAdResult result) {
            Record("RewardedFinishedEvent",
                   {{"type", std::string(ToString(type))}, {"result", std::string(ToString(result))}});
        });
    // Every payment of the grinder's money, as it is earned, and every money object it makes.
    GameplayHooks::MoneyEarnedEvent.Add(t, [this](const BigMoney& amount, int objects) {
        Record("MoneyEarned", {{"amount", MoneyJson(amount)}, {"objects", objects}});
    });
    GameplayHooks::MoneyCreatedEvent.Add(t, [this](const BigMoney& amount) {
        Record("MoneyCreated", {{"amount", MoneyJson(amount)}});
    });
    // One line per rung bought or won; the hole's refresh events above also fire for its start
    // and for the boosters.
    EventManager::UpgradePurchasedEvent.Add(t, [this](const UpgradePurchased& p) {
        Record("UpgradeBought", {{"kind", std::string(ToString(p.kind))},
                                 {"index", p.newIndex},
                                 {"count", p.newCount},
                                 {"paid", MoneyJson(p.paid)},
                                 {"source", std::string(ToString(p.source))}});
    });
    // Swipes of the framework's input manager, in developer runs (--dev) only.
    Murn::InputManager::SwipeEvent.Add(t, [this](glm::vec2 d) {
        if (UIDevControls::DevMode) {
            // The vertical part wins: (1, 1) is "up", and left or right needs y to be 0.
            const char* swipe = d.y > 0   ? "up"
                                : d.y < 0 ? "down"
                                : d.x < 0 ? "left"
                                : d.x > 0 ? "right"
                                          : "none";
            Record("SwipeEvent",
                   {{"direction", {static_cast<int>(d.x), static_cast<int>(d.y)}}, {"swipe", swipe}});
        }
    });
    BuffManager::BuffStartedEvent.Add(t, [this](BuffKind kind, float seconds) {
        Record("BuffStarted", {{"booster", std::string(ToString(kind))}, {"seconds", seconds}});
    });
    BuffManager::BuffEndedEvent.Add(t, [this](BuffKind kind) {
        Record("BuffEnded", {{"booster", std::string(ToString(kind))}});
    });
    // Haptics, the pool system and the advert pause speak through the log; mirror their lines.
    eng::Log::AddListener(t, [this](eng::LogLevel, const std::string& line) {
        // rfind with position 0 matches only at the start of the line. The cut of 8 is the length
        // of "haptic: ", so "haptic: light" gives "light"; the 10 further down fits "ad pause: ".
        // Record writes with fprintf and not through the log, so this listener does not set itself
        // off.
        if (line.rfind("haptic: ", 0) == 0) {
            Record("Haptic", {{"type", line.substr(8)}});
        } else if (line.rfind("Pool of the prefab: ", 0) == 0 || line.rfind("Prefab Pool System", 0) == 0) {
            Record("PoolLog", {{"text", line}});
        } else if (line.rfind("ad pause: ", 0) == 0) {
            Record("AdPause", {{"text", line.substr(10)}});
        }
    });
}

void EventRecorder::WatchAudio(eng::Audio& audio) {
    // Lets go of the former object first, so one recorder listens to one Audio at a time, and
    // watching the same one twice does not double its lines.
    if (_audio) {
        _audio->SoundPlayed.Remove(this);
    }
    // A plain pointer, not owned: the Audio must live until Detach or the next WatchAudio.
    _audio = &audio;
    // Three decimals: the table's volumes and the drawn pitches read at a glance.
    auto r = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    audio.SoundPlayed.Add(this, [this, r](const eng::SoundPlay& play) {
        Record("Sound", {{"name", play.name}, {"volume", r(play.volume)}, {"pitch", r(play.pitch)}});
    });
}

void EventRecorder::Detach() {
    // Comes before the _attached test because WatchAudio may have been called without Attach.
    if (_audio) {
        _audio->SoundPlayed.Remove(this);
        _audio = nullptr;
    }
    // Makes a second call do nothing, such as the destructor's after an explicit Detach.
    if (!_attached) {
        return;
    }
    _attached = false;
    const void* t = this;
    for (auto* e : {&GameManager::GameInitEvent, &GameManager::LevelLoadEvent, &GameManager::LevelStartEvent,
                    &GameManager::LevelFailEvent, &GameManager::LevelSuccessEvent,
                    &GameManager::LevelEndEvent, &EventManager::MoneyUpdateEvent}) {
        e->Remove(t);
    }
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        info.refreshEvent->Remove(t);
    }
    EventManager::HoleEatObjectEvent.Remove(t);
    AdManager::ShowInterstitialEvent.Remove(t);
    AdManager::ShowRewardedEvent.Remove(t);
    AdManager::RewardedFinishedEvent.Remove(t);
    GameplayHooks::MoneyEarnedEvent.Remove(t);
    GameplayHooks::MoneyCreatedEvent.Remove(t);
    EventManager::UpgradePurchasedEvent.Remove(t);
    Murn::InputManager::SwipeEvent.Remove(t);
    BuffManager::BuffStartedEvent.Remove(t);
    BuffManager::BuffEndedEvent.Remove(t);
    eng::Log::RemoveListener(t);
}

void EventRecorder::Record(const std::string& name, nlohmann::json args) {
    // Counted before the print test, so the summary has its numbers without --events too.
    ++_counts[name];
    if (!_print) {
        return;
    }
    // ordered_json keeps the order of insertion, so frame, time and event lead each line and the
    // event's own values follow.
    nlohmann::ordered_json line;
    eng::Engine* engine = eng::Engine::Current();
    line["frame"] = engine ? engine->frameCount() : 0;
    // Four decimals keep lines readable; the loop's time is a sum of 1/60 steps.
    line["time"] = engine ? std::round(engine->time() * 10000.0) / 10000.0 : 0.0;
    line["event"] = name;
    // The default args is null, not an object, and adds nothing. An argument named "frame", "time"
    // or "event" would overwrite the field above.
    if (args.is_object()) {
        for (auto& [k, v] : args.items()) {
            line[k] = v;
        }
    }
    const std::string text = line.dump();
    std::fprintf(_out, "%s\n", text.c_str());
    // Flushed per line, so a reader on a pipe sees each event at once.
    std::fflush(_out);
}
