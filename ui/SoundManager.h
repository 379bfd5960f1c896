#pragma once
// The game's sound director: it listens to the moments the game already reports (an object
// swallowed, money, upgrades, boosters, the key, the bridge, the level's end, button presses,
// pop-ups) and plays what the sound table (content/sounds.json) says for each, through the
// engine's audio, so no gameplay or interface code knows about sound. It also starts the music,
// turns it down while an advert covers the game, and holds all audio still while the game is
// paused (in the background, or frozen under an advert).
//
// Lives in the persistent game scene. Pitch draws come from a generator of its own: sounds never
// change the game's random sequence, so a seeded run plays the same with and without them.
#include "core/BigMoney.h"
#include "framework/MurnMonoBehaviour.h"

#include <map>
#include <random>
#include <string>
#include <string_view>

struct SoundTable;
namespace eng {
class Audio;
class Button;
class GameObject;
} // namespace eng

class SoundManager : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "SoundManager"; }
    [[nodiscard]] uint8_t Phases() const override { return 0; }

    // The content asset of the table.
    static constexpr const char* kTableAsset = "Sounds";

    // Plays the table's sound for `event` (one of SoundTable::kEvents) unless the event has no
    // sound, its interval since the last play has not passed, or the audio drops it (muted,
    // switched off, paused). `size` is the size of what was eaten, for the pitch of a swallow.
    // Returns whether a sound was played.
    bool Cue(std::string_view event, int size = 1);

    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnEat(eng::GameObject* eaten);
    void OnMoneyUpdate();
    void OnAdvertOpened();
    void OnAdvertClosed();
    void ApplyPause();

    const SoundTable* _table = nullptr;
    eng::Audio* _audio = nullptr;
    std::mt19937 _random{0x50a4d5u};
    std::map<std::string, double, std::less<>> _lastPlayed; // unscaled seconds, by event
    BigMoney _money;
    bool _subscribed = false;
    bool _inBackground = false;
    bool _frozen = false; // the advert pause holds the game
};
