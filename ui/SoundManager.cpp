/*
 * Turns game events into sounds by looking up a cue for the event's name in a sound table and
 * playing it with its volume, pitch and minimum interval. OnCreate finds the audio system and the
 * table, sets voice limits, subscribes to the events and starts the music; without a table it
 * stops early and nothing is subscribed. From then on most handlers just call Cue, while the
 * advert handlers duck the music and two separate pause sources are merged in ApplyPause.
 * OnDestroy undoes the subscriptions, the pause callback and the audio state, because these live
 * outside this object.
 */
#include "ui/SoundManager.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentLibrary.h"
#include "engine/ui/Button.h"
#include "gameplay/BuffManager.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/UpgradeLadder.h"
#include "platform/AdvertisementManager.h"
#include "services/PauseManager.h"
#include "services/SoundTable.h"
#include "ui/UIIngameMenuManager.h"

#include <algorithm>
#include <cmath>

using TavoniGames::Advertisements::NQAdvertisementManager;

namespace {
// The lowest and highest playback pitch a size may bend a sound to.
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;
} // namespace

// Returns true only if a sound was started. A missing table, cue, audio system or engine, an
// interval still running and a refused Play all give false.
bool SoundManager::Cue(std::string_view event, int size) {
    const SoundCue* cue = _table ? _table->Find(event) : nullptr;
    eng::Engine* engine = eng::Engine::Current();
    if (!cue || !_audio || !engine) {
        return false;
    }
    const double now = engine->unscaledTime();
    auto last = _lastPlayed.find(event);
    // Limits how often one event sounds, measured in unscaled time. With an interval of 0.1 s, a
    // cue played at 10.00 drops a call at 10.05 and lets one at 10.20 through.
    if (last != _lastPlayed.end() && now - last->second < static_cast<double>(cue->interval)) {
        return false;
    }
    float pitch = cue->pitch.x;
    // The distribution needs a lower bound no greater than its upper one, so a range that is empty
    // or reversed falls back to pitch.x.
    if (cue->pitch.y > cue->pitch.x) {
        pitch = std::uniform_real_distribution<float>(cue->pitch.x, cue->pitch.y)(_random);
    }
    // The pitch shifts by pitchPerSize octaves for each size above 1: at -0.5, size 3 gives 2^-1,
    // half the pitch. Sizes below 1 count as 1 and change nothing.
    if (cue->pitchPerSize != 0.0f) {
        pitch *= std::exp2(cue->pitchPerSize * static_cast<float>(std::max(1, size) - 1));
    }
    // Keeps large sizes within bounds: at -0.5 per size, size 9 would give a factor of 0.0625,
    // which is raised to 0.25 for a base pitch of 1.
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // A refused sound returns before the time is stored, so it does not start the interval and the
    // next call may try at once.
    if (!_audio->Play(cue->sound, cue->volume, pitch)) {
        return false;
    }
    if (last == _lastPlayed.end()) {
        _lastPlayed.emplace(std::string(event), now);
    } else {
        last->second = now;
    }
    return true;
}

void SoundManager::OnCreate() {
    eng::Engine* engine = eng::Engine::Current();
    const eng::ContentLibrary* content = eng::ContentLibrary::Current();
    _table = content ? content->FindAsset<SoundTable>(kTableAsset) : nullptr;
    if (!engine) {
        return;
    }
    _audio = &engine->audio();
    if (!_table) {
        eng::Log::Warning(std::string("sound: no sound table (asset '") + kTableAsset +
                          "'); the game stays silent");
        return;
    }
    // A sound shared by two events gets the larger of their voice limits.
    std::map<std::string, int> voices;
    for (const auto& [event, cue] : _table->events) {
        // The first lookup of a sound creates its entry as 0, so max works from the start: cues
        // with limits 2 and 5 for one sound end at 5.
        voices[cue.sound] = std::max(voices[cue.sound], cue.voices);
    }
    for (const auto& [sound, count] : voices) {
        _audio->SetVoiceLimit(sound, count);
    }
    // Takes the current balance as the baseline before subscribing, so the first money update does
    // not clink for money the player already had.
    if (Murn::DataManager::GameData) {
        _money = Murn::DataManager::GameData->money;
    }
    Subscribe();
    // The callback captures this object, so OnDestroy has to clear it before the object is gone.
    PauseManager::AudioPause = [this](bool paused) {
        _frozen = paused;
        ApplyPause();
    };
    if (!_table->music.empty()) {
        _audio->SetMusicVolume(_table->musicVolume);
        _audio->PlayMusic(_table->music);
    }
}

void SoundManager::OnDestroy() {
    Unsubscribe();
    // The same two pointers OnCreate needed before it installed the pause callback and started
    // music, so a manager that stopped early leaves that shared state alone. Otherwise duck and
    // pause are reset so that neither outlasts this object.
    if (_audio && _table) {
        PauseManager::AudioPause = nullptr;
        _audio->StopMusic();
        _audio->SetMusicDuck(1.0f);
        _audio->SetPaused(false);
    }
}

void SoundManager::OnApplicationPause(bool paused) {
    _inBackground = paused;
    ApplyPause();
}

// Either source alone keeps the audio paused: coming back from the background while the game is
// still frozen does not start the sound again.
void SoundManager::ApplyPause() {
    if (_audio) {
        _audio->SetPaused(_inBackground || _frozen);
    }
}

void SoundManager::OnEat(eng::GameObject* eaten) {
    // With no object the size is 1, which leaves the pitch unbent.
    Cue("HoleEatObjectEvent", eaten ? HoleController::SizeOf(eaten->transform()) : 1);
}

void SoundManager::OnMoneyUpdate() {
    // The counter also changes when money is spent; only money coming in clinks.
    const BigMoney now = Murn::DataManager::GameData ? Murn::DataManager::GameData->money : BigMoney();
    if (now > _money) {
        Cue("MoneyUpdateEvent");
    }
    // Stored after spending too, so the next gain is measured from the lower balance: 100 falls to
    // 60 in silence, then 70 clinks.
    _money = now;
}

void SoundManager::OnAdvertOpened() {
    if (_audio && _table) {
        _audio->SetMusicDuck(_table->advertMusicVolume);
    }
}

// A duck of 1 is the full music volume. The same pair of handlers serves interstitial and rewarded
// adverts.
void SoundManager::OnAdvertClosed() {
    if (_audio) {
        _audio->SetMusicDuck(1.0f);
    }
}

void SoundManager::Subscribe() {
    // A second call would add the handlers again and play cues twice.
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    // Lambdas cannot be compared for removal, so they are registered under this object's address,
    // and Unsubscribe removes them by that same key. A handler added here needs its matching
    // Remove there.
    const void* t = this;
    EventManager::HoleEatObjectEvent.Add(this, &SoundManager::OnEat);
    EventManager::MoneyUpdateEvent.Add(this, &SoundManager::OnMoneyUpdate);
    GameplayHooks::MoneyPickedUpEvent.Add(t, [this](const BigMoney&) { Cue("MoneyPickUp"); });
    GameplayHooks::GrinderWorkEvent.Add(t, [this] { Cue("GrinderWork"); });
    GameplayHooks::HoleFullEvent.Add(t, [this] { Cue("HoleFull"); });
    GameplayHooks::BridgeRisingEvent.Add(t, [this] { Cue("BridgeRising"); });
    GameplayHooks::KeyPieceSunkEvent.Add(t, [this] { Cue("KeyPieceSunk"); });
    GameplayHooks::KeyCompleteEvent.Add(t, [this] { Cue("KeyComplete"); });
    EventManager::UpgradePurchasedEvent.Add(t, [this](const UpgradePurchased&) { Cue("UpgradeBought"); });
    BuffManager::BuffStartedEvent.Add(t, [this](BuffKind, float) { Cue("BuffStarted"); });
    BuffManager::BuffEndedEvent.Add(t, [this](BuffKind) { Cue("BuffEnded"); });
    GameManager::LevelSuccessEvent.Add(t, [this] { Cue("LevelSuccessEvent"); });
    GameManager::LevelFailEvent.Add(t, [this] { Cue("LevelFailEvent"); });
    eng::Button::PressedEvent.Add(t, [this](const eng::Button&) { Cue("ButtonTap"); });
    UIIngameMenuManager::PopUpOpenedEvent.Add(t, [this] { Cue("PopUpOpen"); });
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    ads->onInterstitialAdOpenedEvent.Add(this, &SoundManager::OnAdvertOpened);
    ads->onRewardedVideoAdOpenedEvent.Add(this, &SoundManager::OnAdvertOpened);
    ads->onInterstitialAdClosedEvent.Add(this, &SoundManager::OnAdvertClosed);
    ads->onRewardedVideoAdClosedEvent.Add(this, &SoundManager::OnAdvertClosed);
}

void SoundManager::Unsubscribe() {
    // OnDestroy calls this even when OnCreate returned before subscribing; the flag turns that
    // into a no-op.
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    const void* t = this;
    EventManager::HoleEatObjectEvent.Remove(this, &SoundManager::OnEat);
    EventManager::MoneyUpdateEvent.Remove(this, &SoundManager::OnMoneyUpdate);
    GameplayHooks::MoneyPickedUpEvent.Remove(t);
    // The list can hold only pointers of one type, so it takes the events without arguments; those
    // that pass arguments are removed one by one.
    for (auto* e : {&GameplayHooks::GrinderWorkEvent, &GameplayHooks::HoleFullEvent,
                    &GameplayHooks::BridgeRisingEvent, &GameplayHooks::KeyPieceSunkEvent,
                    &GameplayHooks::KeyCompleteEvent, &GameManager::LevelSuccessEvent,
                    &GameManager::LevelFailEvent, &UIIngameMenuManager::PopUpOpenedEvent}) {
        e->Remove(t);
    }
    EventManager::UpgradePurchasedEvent.Remove(t);
    BuffManager::BuffStartedEvent.Remove(t);
    BuffManager::BuffEndedEvent.Remove(t);
    eng::Button::PressedEvent.Remove(t);
    // The wrapper outlives every scene: leaving the handlers behind would call a destroyed object.
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    ads->onInterstitialAdOpenedEvent.Remove(this, &SoundManager::OnAdvertOpened);
    ads->onRewardedVideoAdOpenedEvent.Remove(this, &SoundManager::OnAdvertOpened);
    ads->onInterstitialAdClosedEvent.Remove(this, &SoundManager::OnAdvertClosed);
    ads->onRewardedVideoAdClosedEvent.Remove(this, &SoundManager::OnAdvertClosed);
}
