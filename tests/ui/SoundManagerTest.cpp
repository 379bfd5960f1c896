// The game's sounds on the shipped content and sound table, through the real frame loop: each
// moment plays its sound, a swallow's pitch falls with the size of what was eaten, bursts are
// thinned by the table's interval, the music ducks under an advert and holds still with the
// game, and the settings panel's switches are saved under their own key.
#include "core/AudioSettings.h"
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/BuffManager.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/UpgradeLadder.h"
#include "platform/AdvertisementManager.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/UIIngameMenuManager.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

using eng::UISystem;

// Gives each test a world of its own whose audio goes to a recording output instead of a speaker.
// Tests raise a game event through Played and compare the names it returns, or read volume, pitch
// and music state straight from Record.
class Sounds : public testing::Test {
protected:
    eng::RecordingAudioOutput& Record() { return world.engine.audio().recording(); }
    // The sounds played by `raise`, after the table's intervals of earlier plays have passed.
    std::vector<std::string> Played(const std::function<void()>& raise) {
        // The wait comes before the clear, so sounds that fall due while the second passes are
        // wiped too. No frame runs after raise(), so only sounds started inside the call itself
        // are counted.
        world.Seconds(1.0f);
        Record().plays.clear();
        raise();
        std::vector<std::string> names;
        for (const auto& p : Record().plays) {
            names.push_back(p.name);
        }
        return names;
    }
    // The size is a uniform scale on the crate. Callers pass the object to OnHoleEatObject
    // themselves, so no hole has to reach it and the scale is the only thing that varies between
    // swallows.
    eng::GameObject* Eatable(float size) {
        eng::GameObject* crate = world.Spawn("Crate", {30, 5, 30});
        crate->transform().SetLocalScale(glm::vec3(size));
        return crate;
    }

    gameplaytest::GameWorld world;
};

TEST_F(Sounds, EachMomentOfTheGamePlaysItsSoundFromTheTable) {
    eng::GameObject* crate = Eatable(1.0f);
    struct Case {
        const char* moment;
        std::function<void()> raise;
        std::vector<std::string> sounds;
    };
    // The cases share one world and run in this order. The give-up button sits in the settings
    // panel, so its case relies on the gear having been clicked in the case before it. An empty
    // list, as for money spent, demands silence.
    const std::vector<Case> cases{
        {"an object swallowed", [crate] { EventManager::OnHoleEatObject(crate); }, {"swallow"}},
        {"money earned", [] { Murn::DataManager::EarnMoney(BigMoney(5, 0)); }, {"coin"}},
        {"money spent", [] { Murn::DataManager::LoseMoney(BigMoney(1, 0)); }, {}},
        {"money picked up", [] { GameplayHooks::MoneyPickedUpEvent.Invoke(BigMoney(1, 0)); }, {"pickup"}},
        {"the grinder at work", [] { GameplayHooks::GrinderWorkEvent.Invoke(); }, {"grinder"}},
        {"the hole full", [] { GameplayHooks::HoleFullEvent.Invoke(); }, {"holeFull"}},
        {"an upgrade",
         [] {
             EventManager::OnUpgradePurchased(
                 {UpgradeKind::Speed, 1, 1, BigMoney(1, 0), PurchaseSource::Money});
         },
         {"upgrade"}},
        {"a booster", [] { BuffManager::BuffStartedEvent.Invoke(BuffKind::Size, 10.0f); }, {"boostStart"}},
        {"a booster's end", [] { BuffManager::BuffEndedEvent.Invoke(BuffKind::Size); }, {"boostEnd"}},
        {"a key piece", [] { GameplayHooks::KeyPieceSunkEvent.Invoke(); }, {"keyPiece"}},
        {"the key", [] { GameplayHooks::KeyCompleteEvent.Invoke(); }, {"keyComplete"}},
        {"the bridge", [] { GameplayHooks::BridgeRisingEvent.Invoke(); }, {"bridge"}},
        {"a pop-up", [] { UIIngameMenuManager::PopUpOpenedEvent.Invoke(); }, {"popUp"}},
        {"a button", [] { ASSERT_TRUE(UISystem::Click("Canvas/HUD/Settings/Gear")); }, {"tap"}},
        {"the give-up question",
         [] { ASSERT_TRUE(UISystem::Click("Canvas/HUD/Settings/Panel/GiveUp")); },
         {"tap", "popUp"}},
        {"a won level", [] { GameManager::LevelSuccessEvent.Invoke(); }, {"levelComplete"}},
        {"a lost level", [] { GameManager::LevelFailEvent.Invoke(); }, {"levelFailed"}},
    };
    for (const Case& c : cases) {
        // Whole lists are compared, so an extra sound fails as surely as a missing one, and the
        // order counts: the give-up click must give its tap before the pop-up.
        EXPECT_EQ(Played(c.raise), c.sounds) << c.moment;
    }
    // Played clears the record only at its start, so after the loop the plays of the last case,
    // the lost level, are still there to read.
    const eng::SoundPlay& last = Record().plays.back();
    EXPECT_FLOAT_EQ(last.volume, 0.55f) << "the table's volume";
}

TEST_F(Sounds, ASwallowFallsInPitchWithTheSizeAndABurstIsThinnedByTheInterval) {
    // Played's list of names is dropped because the pitch is read from the record it leaves
    // behind. EXPECT_EQ does not stop the test, so the 0.0f fallback keeps back() from being
    // called on an empty list.
    auto pitchOf = [this](float size) {
        eng::GameObject* object = Eatable(size);
        Played([object] { EventManager::OnHoleEatObject(object); });
        EXPECT_EQ(Record().plays.size(), 1u);
        return Record().plays.empty() ? 0.0f : Record().plays.back().pitch;
    };
    // Several rounds, because the pitch of one size is only held to a band, 0.94 to 1.08 for size
    // 1. The order small, middle, big has to hold in every round, not just by luck in one.
    for (int round = 0; round < 5; ++round) {
        const float small = pitchOf(1.0f), middle = pitchOf(3.0f), big = pitchOf(6.0f);
        EXPECT_GT(small, middle);
        EXPECT_GT(middle, big);
        EXPECT_GE(small, 0.94f);
        EXPECT_LE(small, 1.08f);
    }
    eng::GameObject* crate = Eatable(1.0f);
    // All ten events are raised inside one call with no frame between them, so no game time passes
    // and the interval lets just the first one through.
    const auto burst = Played([crate] {
        for (int i = 0; i < 10; ++i) {
            EventManager::OnHoleEatObject(crate);
        }
    });
    EXPECT_EQ(burst.size(), 1u) << "ten objects in one frame: one pop";
}

TEST_F(Sounds, TheMusicPlaysDucksUnderAnAdvertAndHoldsStillWithTheGame) {
    eng::Audio& audio = world.engine.audio();
    EXPECT_EQ(Record().music, "music");
    EXPECT_FLOAT_EQ(Record().musicGain, 0.4f);
    // The advert events are invoked by hand and no advert is shown. The gain is read straight
    // after each Invoke with no frame run, so the change must happen in the event's own listeners:
    // 0.4 falls to 0.4 * 0.35 = 0.14 and returns to 0.4.
    auto* ads = TavoniGames::Advertisements::NQAdvertisementManager::Instance();
    ads->onInterstitialAdOpenedEvent.Invoke();
    EXPECT_FLOAT_EQ(Record().musicGain, 0.4f * 0.35f) << "quieter under the advert";
    ads->onInterstitialAdClosedEvent.Invoke();
    EXPECT_FLOAT_EQ(Record().musicGain, 0.4f);

    // Pausing has two effects to check: the output is told to pause, and Play refuses new sounds
    // by returning false. Both must be undone when the pause ends, or the game would come back
    // silent.
    world.engine.SendApplicationPause(true);
    EXPECT_TRUE(Record().paused);
    EXPECT_FALSE(audio.Play("tap")) << "nothing plays in the background";
    world.engine.SendApplicationPause(false);
    EXPECT_FALSE(Record().paused);
    EXPECT_TRUE(audio.Play("tap"));
}

TEST_F(Sounds, TheSettingsSwitchesTurnSoundAndMusicOffAndAreSavedUnderTheirOwnKey) {
    eng::Audio& audio = world.engine.audio();
    ASSERT_TRUE(UISystem::Click("Canvas/HUD/Settings/Gear"));
    world.Seconds(0.3f);
    // Taken before any switch is touched, so the comparison near the end shows that sound settings
    // do not leak into the game's own saved record.
    const std::string savedRecord = world.store->GetString(Murn::DataManager::SaveKey);
    // Drawn like the haptics switch: an icon, a line shown while off, a label beside it.
    for (const auto& [name, line, label] :
         {std::tuple{"Vibration", "HapticLine", "VIBRATION"}, std::tuple{"Sound", "SoundLine", "SOUND"},
          std::tuple{"Music", "MusicLine", "MUSIC"}}) {
        const std::string path = std::string("Canvas/HUD/Settings/Panel/") + name;
        EXPECT_TRUE(UISystem::Find(path + "/Icon")->activeInHierarchy()) << name;
        // The line is drawn only while a switch is off, so a hidden line means the switch is on.
        // All three must start that way on a fresh store.
        EXPECT_FALSE(UISystem::Find(path + "/" + line)->activeInHierarchy()) << name << " starts on";
        const eng::GameObject* text = UISystem::Find(path + "/Label/Text");
        // Stops here because the next lines dereference the text; a missing label would otherwise
        // crash the test instead of naming the switch.
        ASSERT_NE(text, nullptr) << name << " has no label";
        EXPECT_TRUE(text->activeInHierarchy()) << name;
        EXPECT_EQ(text->GetComponent<eng::Text>()->text, label);
    }

    // Only the sound switch is pressed, and the music line must stay hidden: the two switches are
    // independent. The hole-full event, which plays a sound while the switch is on, must then play
    // nothing.
    ASSERT_TRUE(UISystem::Click("Canvas/HUD/Settings/Panel/Sound"));
    EXPECT_FALSE(audio.soundOn());
    EXPECT_TRUE(UISystem::Find("Canvas/HUD/Settings/Panel/Sound/SoundLine")->activeInHierarchy());
    EXPECT_FALSE(UISystem::Find("Canvas/HUD/Settings/Panel/Music/MusicLine")->activeInHierarchy());
    EXPECT_EQ(Played([] { GameplayHooks::HoleFullEvent.Invoke(); }), std::vector<std::string>{});

    // The booster buttons come up beside the panel; a tap on the music switch still reaches it.
    UIIngameMenuManager::Instance()->OpenButtons();
    world.Seconds(1.0f);
    ASSERT_TRUE(UISystem::Find("Canvas/HUD/Boosters/Capacity")->activeInHierarchy());
    // Tap goes through the pointer and its hit test, unlike Click, so a booster button lying over
    // the switch would take the press and fail the test. The tap is only queued here and needs the
    // following frames to land.
    ASSERT_TRUE(UISystem::Tap("Canvas/HUD/Settings/Panel/Music"));
    world.Frames(2);
    EXPECT_FALSE(audio.musicOn());
    // Switching music off shows up as a gain of zero at the output.
    EXPECT_FLOAT_EQ(Record().musicGain, 0.0f);
    EXPECT_TRUE(UISystem::Find("Canvas/HUD/Settings/Panel/Music/MusicLine")->activeInHierarchy());

    // The exact text is compared, so renaming a key, adding a field or changing the order in which
    // they are written fails here.
    EXPECT_EQ(world.store->GetString(AudioSettings::StoreKey), R"({"music":false,"sound":false})");
    EXPECT_EQ(world.store->GetString(Murn::DataManager::SaveKey), savedRecord)
        << "the saved record keeps its shape";
    (void)world.store->Flush();
    // A second store reads the same file after the flush, which shows that the settings reached
    // the disk and not just the first store's memory.
    eng::KeyValueStore reread(world.store->File());
    reread.Load();
    const AudioSettings remembered = AudioSettings::Load(reread);
    EXPECT_FALSE(remembered.sound);
    EXPECT_FALSE(remembered.music);

    // Switching sounds on again answers with the tap it could not play before.
    const auto feedback = Played([] { ASSERT_TRUE(UISystem::Click("Canvas/HUD/Settings/Panel/Sound")); });
    EXPECT_EQ(feedback, std::vector<std::string>{"tap"});
    EXPECT_TRUE(audio.soundOn());
}

// A record needs at least one known switch, and a missing one counts as on: {"music":false} is
// accepted with sound on. A value of the wrong type, no known key, or text that is no JSON object
// is refused, and both switches then read as on.
TEST(AudioSettingsRecord, ReadsItsOwnShapeAndFallsBackToOnForAnythingElse) {
    struct Case {
        const char* text;
        bool ok, sound, music;
    };
    for (const Case& c :
         {Case{R"({"sound":false,"music":true})", true, false, true},
          Case{R"({"music":false})", true, true, false}, Case{R"({"sound":"no"})", false, true, true},
          Case{"[1]", false, true, true}, Case{R"({"volume":false})", false, true, true},
          Case{"not json", false, true, true}}) {
        // A fresh object for each case, so that a value left by an earlier record cannot make a
        // later one pass.
        AudioSettings s;
        EXPECT_EQ(AudioSettings::FromJson(c.text, s), c.ok) << c.text;
        EXPECT_EQ(s.sound, c.sound) << c.text;
        EXPECT_EQ(s.music, c.music) << c.text;
    }
}

} // namespace
