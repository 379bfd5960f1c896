// The game's screens on the shipped content through the real frame loop: the start panel, the
// HUD, the success and failure panels, the frozen picture of a level exchange, the settings
// panel, and the developer controls.
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITextures.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/Paint.h"
#include "platform/Haptics.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/FPSDisplay.h"
#include "ui/UIConfetti.h"
#include "ui/UIDevControls.h"
#include "ui/UIFakeMenu.h"
#include "ui/UIIngameMenuManager.h"
#include "ui/UILevelSummary.h"
#include "ui/UIMainMenuManager.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using eng::Input;
using eng::PointerPhase;
using eng::UISystem;

// Returns whether the object and its parents are switched on. A path that leads nowhere is
// reported as a failure of its own, so that a misspelled path can't satisfy an EXPECT_FALSE by
// simply not being found.
bool Active(const std::string& path) {
    eng::GameObject* go = UISystem::Find(path);
    if (!go) {
        ADD_FAILURE() << "no object at " << path;
        return false;
    }
    return go->activeInHierarchy();
}

// A missing object or Text gives a placeholder that names the path, so a comparison fails with a
// readable message instead of dereferencing null.
std::string TextAt(const std::string& path) {
    eng::GameObject* go = UISystem::Find(path);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

float Progress() {
    return UISystem::Find("Canvas/HUD/ProgressBar")->GetComponent<eng::Slider>()->value();
}

// The ASSERT leaves only this helper, not the test that called it: after a refused click the test
// runs on and its later expectations fail too. The tests check the effects of a click straight
// after it, without running a frame.
void Click(const std::string& path) {
    const eng::UIClickResult r = UISystem::Click(path);
    ASSERT_TRUE(r) << r.reason;
}

// Counts the level events while it lives.
struct EventCounts {
    // Counting starts when the object is built, so events raised before that are not in these
    // numbers.
    int loads = 0, starts = 0, successes = 0, fails = 0, ends = 0;
    EventCounts() {
        GameManager::LevelLoadEvent.Add(this, [this] { ++loads; });
        GameManager::LevelStartEvent.Add(this, [this] { ++starts; });
        GameManager::LevelSuccessEvent.Add(this, [this] { ++successes; });
        GameManager::LevelFailEvent.Add(this, [this] { ++fails; });
        GameManager::LevelEndEvent.Add(this, [this] { ++ends; });
    }
    // The events are static and outlive this object. The handlers hold `this`, so they have to be
    // taken off under the same key before it dies, or the next event would write into a dead
    // object.
    ~EventCounts() {
        for (auto* e :
             {&GameManager::LevelLoadEvent, &GameManager::LevelStartEvent, &GameManager::LevelSuccessEvent,
              &GameManager::LevelFailEvent, &GameManager::LevelEndEvent}) {
            e->Remove(this);
        }
    }
};

class UIScreens : public testing::Test {
protected:
    // A touch anywhere that is not a control: the start panel takes it.
    void Touch() {
        // Press and release reach the game in separate frames, as a slow finger gives them. The
        // tap within a single frame is a case of its own and has its own test below.
        Input::Get().PushPointer({0, PointerPhase::Began, {270, 620}});
        world.Frames(1);
        Input::Get().PushPointer({0, PointerPhase::Ended, {270, 620}});
        world.Frames(1);
    }
    // Until the level exchange is over: the new level's hole has taken the frozen picture off.
    void FinishExchange() {
        // The limit keeps a stuck exchange from hanging the test. The wait is needed after
        // Continue or Try Again because the level number, the HUD texts and the new start panel
        // are checked on the level that replaces the old one.
        ASSERT_TRUE(world.RunUntil([] { return !Active("Canvas/Frozen"); }, 2.0f))
            << "the frozen picture stays";
        world.Frames(2);
    }

    // Built with false, the world stops at the start panel, so a test that needs the HUD has to
    // call Touch() first.
    gameplaytest::GameWorld world{false};
    // Declared after the world, so it is built after it and destroyed before it. The load that
    // brings up the first level is therefore not counted, which is why the restart test can expect
    // 0 loads and then 1.
    EventCounts events;
};

TEST_F(UIScreens, StartTouchHudSuccessContinueAndTheNextLevelsStartPanel) {
    EXPECT_TRUE(Active("Canvas/Start"));
    EXPECT_FALSE(Active("Canvas/HUD"));
    EXPECT_FALSE(Active("Canvas/Success"));
    EXPECT_FALSE(Active("Canvas/Loading")) << "down once the level scene has loaded";
    EXPECT_EQ(TextAt("Canvas/HUD/Level/Number"), "1");
    EXPECT_EQ(Progress(), 0.0f);

    // The first touch raises the start event and swaps the start panel for the HUD. The second,
    // below, has to leave the count at 1.
    Touch();
    EXPECT_EQ(events.starts, 1);
    EXPECT_TRUE(Active("Canvas/HUD"));
    EXPECT_FALSE(Active("Canvas/Start"));
    Touch();
    EXPECT_EQ(events.starts, 1) << "a touch during the level starts nothing";

    GameplayHooks::ProgressBar(0.5f); // as the eatables report it
    EXPECT_FLOAT_EQ(Progress(), 0.5f);

    GameManager::OnLevelSuccess();
    EXPECT_TRUE(Active("Canvas/Success"));
    EXPECT_FALSE(Active("Canvas/HUD"));
    world.Frames(30);

    // Taken before Continue, because that click both adds the frozen picture and releases the old
    // level's paint textures.
    const std::size_t textures = eng::UITextures::Get().renderTextureCount();
    // The level's paint textures go with the level.
    const std::size_t paintTextures = 2 * eng::Engine::Current()->FindObjectsOfType<Paint>().size();
    Click("Canvas/Success/Continue");
    EXPECT_EQ(events.ends, 1);
    EXPECT_TRUE(Active("Canvas/Frozen")) << "the old level's last picture covers the exchange";
    EXPECT_TRUE(Active("Canvas/Start"));
    EXPECT_FALSE(Active("Canvas/Success"));
    // The handle is kept so that the later exchanges can tell whether the picture was reused or
    // replaced.
    const int picture = UIFakeMenu::Instance()->renderTexture;
    ASSERT_NE(eng::UITextures::Get().Texture(picture), nullptr);
    EXPECT_EQ(eng::UITextures::Get().renderTextureCount(), textures + 1 - paintTextures);

    FinishExchange();
    EXPECT_EQ(GameManager::CurrentLevel, 2);
    EXPECT_EQ(TextAt("Canvas/HUD/Level/Number"), "2");
    EXPECT_EQ(Progress(), 0.0f);
    EXPECT_TRUE(Active("Canvas/Start"));
    EXPECT_FALSE(Active("Canvas/HUD"));
    EXPECT_FALSE(Active("Canvas/Loading"));

    Touch();
    EXPECT_EQ(events.starts, 2);
    EXPECT_TRUE(Active("Canvas/HUD"));

    // The next exchange draws into the same picture while the window keeps its size...
    GameManager::OnLevelSuccess();
    Click("Canvas/Success/Continue");
    EXPECT_EQ(UIFakeMenu::Instance()->renderTexture, picture);
    EXPECT_NE(eng::UITextures::Get().Texture(picture), nullptr);
    FinishExchange();
    Touch();
    // ...and into a new one of the new size, letting the old one go, once it changed.
    const glm::vec2 windowSize = eng::UIScreen::WindowSize();
    // Both sides double, so the picture kept from the earlier exchanges no longer fits and the
    // next Continue has to make another.
    eng::UIScreen::SetWindowSize(windowSize * 2.0f);
    GameManager::OnLevelSuccess();
    Click("Canvas/Success/Continue");
    const int resized = UIFakeMenu::Instance()->renderTexture;
    // The size goes back before the checks. That is why the expected width below is twice the
    // current viewport width: a viewport 540 wide now means a picture 1080 wide.
    eng::UIScreen::SetWindowSize(windowSize);
    EXPECT_NE(resized, picture);
    // The old handle no longer resolves, which shows that the picture was released and not merely
    // left unused.
    EXPECT_EQ(eng::UITextures::Get().Texture(picture), nullptr);
    ASSERT_NE(eng::UITextures::Get().Texture(resized), nullptr);
    EXPECT_EQ(eng::UITextures::Get().Texture(resized)->width,
              static_cast<int>(std::lround(eng::UIScreen::Viewport().z * 2.0f)));
}

TEST_F(UIScreens, LevelCompleteCountsUpWhatCameInAndShowsObjectsEatenAndTheTime) {
    Touch();
    // The test writes the money straight into the game data, so it has to raise the money event
    // itself after each change. The net change is 60, but the summary adds up the rises alone: 50
    // + 30 = 80.
    BigMoney& money = Murn::DataManager::GameData->money;
    // 50 in, 20 to the shop, 30 in: 80 earned, whatever was spent.
    for (const int change : {50, -20, 30}) {
        // BigMoney gets a positive amount either way: for -20 the sign is turned and 20 is
        // subtracted.
        money = change > 0 ? money + BigMoney(change, 0) : money - BigMoney(-change, 0);
        EventManager::OnMoneyUpdate();
    }
    for (int i = 0; i < 3; ++i) {
        // Three events without an object are enough here, as the summary shows how many came in.
        EventManager::OnHoleEatObject(nullptr);
    }
    world.Seconds(5.0f);
    GameManager::OnLevelSuccess();
    ASSERT_TRUE(Active("Canvas/Success"));
    // Read before another frame runs, so the count-up has not moved yet.
    EXPECT_EQ(TextAt("Canvas/Success/Stats/Earned/Value"), "+0") << "the count starts from nothing";
    EXPECT_EQ(TextAt("Canvas/Success/Stats/Objects/Value"), "3");
    EXPECT_EQ(TextAt("Canvas/Success/Stats/Time/Value"), "0:05");
    world.Frames(1);
    EXPECT_GT(UISystem::Find("Canvas/Success/Confetti")->GetComponent<UIConfetti>()->activePieces(), 0)
        << "a burst of confetti";
    // Half a second in, the number has to be strictly between the two ends; a second later it has
    // to stand at the full sum. A count-up shortened to under half a second or stretched beyond
    // about a second and a half breaks this test.
    world.Seconds(0.5f);
    const std::string midway = TextAt("Canvas/Success/Stats/Earned/Value");
    EXPECT_NE(midway, "+0");
    EXPECT_NE(midway, "+80");
    world.Seconds(1.0f);
    EXPECT_EQ(TextAt("Canvas/Success/Stats/Earned/Value"), "+80");

    // Seconds are rounded to the nearest whole before they are split, so 59.6 becomes 60 and
    // carries into 1:00 instead of showing 0:60. Seconds have two digits, minutes are not padded,
    // and a negative time shows as 0:00.
    for (const auto& [seconds, text] : {std::pair{0.0, "0:00"},
                                        {59.4, "0:59"},
                                        {59.6, "1:00"},
                                        {65.0, "1:05"},
                                        {600.0, "10:00"},
                                        {-3.0, "0:00"}}) {
        EXPECT_EQ(UILevelSummary::FormatTime(seconds), text) << seconds;
    }
}

TEST_F(UIScreens, AQuickTapOnContinueDoesNotAlsoStartTheNextLevel) {
    Touch();
    GameManager::OnLevelSuccess();
    world.Frames(30);
    // Press and release within one frame, as a quick finger at a low frame rate does: the
    // release clicks Continue, and the press must not count as the next start panel's touch.
    ASSERT_TRUE(UISystem::Tap("Canvas/Success/Continue"));
    // One frame handles both the press and the release, so Continue ends the level and brings up
    // the start panel while the same press is still fresh.
    world.Frames(1);
    EXPECT_EQ(events.ends, 1);
    EXPECT_EQ(events.starts, 1) << "the next level started from the tap that left the last one";
    FinishExchange();
    // The start panel is still waiting after the exchange, and a separate touch then starts the
    // level, so the tap was ignored without blocking later ones.
    EXPECT_TRUE(Active("Canvas/Start"));
    Touch();
    EXPECT_EQ(events.starts, 2);
}

TEST_F(UIScreens, GivingUpAndTryingAgainReplaysTheSameLevel) {
    Touch();
    Click("Canvas/HUD/Settings/Gear");
    EXPECT_TRUE(Active("Canvas/HUD/Settings/Panel"));
    // Giving up asks first: "play on" keeps the level, the second press of "give up" ends it.
    Click("Canvas/HUD/Settings/Panel/GiveUp");
    EXPECT_EQ(events.fails, 0);
    ASSERT_TRUE(Active("Canvas/HUD/GiveUpSure"));
    EXPECT_EQ(TextAt("Canvas/HUD/GiveUpSure/Box/Message"), "Give up this level?");
    Click("Canvas/HUD/GiveUpSure/Box/No");
    EXPECT_FALSE(Active("Canvas/HUD/GiveUpSure"));
    EXPECT_EQ(events.fails, 0);
    EXPECT_TRUE(Active("Canvas/HUD"));

    // The No closed just the question. The settings panel is still open, so the switch can be
    // pressed again without going through the gear.
    Click("Canvas/HUD/Settings/Panel/GiveUp");
    Click("Canvas/HUD/GiveUpSure/Box/Yes");
    EXPECT_EQ(events.fails, 1);
    EXPECT_FALSE(Active("Canvas/HUD/GiveUpSure"));
    EXPECT_TRUE(Active("Canvas/Failure"));
    EXPECT_FALSE(Active("Canvas/HUD"));

    // Trying again goes through the same exchange as Continue, but the level number has to stay at
    // 1.
    Click("Canvas/Failure/TryAgain");
    EXPECT_FALSE(Active("Canvas/Failure"));
    FinishExchange();
    EXPECT_EQ(GameManager::CurrentLevel, 1);
    EXPECT_EQ(TextAt("Canvas/HUD/Level/Number"), "1");
    EXPECT_TRUE(Active("Canvas/Start"));
}

TEST_F(UIScreens, AGiveUpPressOverTheBoosterButtonsAsksToGiveUp) {
    // The booster buttons come up beside the gear, where the panel opens; the give-up switch
    // lies over the size booster's button.
    Touch();
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    hud.OpenButtons();
    world.Seconds(1.0f);
    // Without the size booster's button on screen nothing would compete for the press, and the
    // test would pass without proving anything.
    ASSERT_TRUE(Active("Canvas/HUD/Boosters/Size"));
    Click("Canvas/HUD/Settings/Gear");
    world.Seconds(0.5f);
    // A tap and not a Click, so that the press goes through the input and has to land on the upper
    // of two overlapping controls.
    ASSERT_TRUE(UISystem::Tap("Canvas/HUD/Settings/Panel/GiveUp"));
    world.Frames(1);
    EXPECT_TRUE(Active("Canvas/HUD/GiveUpSure")) << "the press asked to give up";
    EXPECT_FALSE(Active("Canvas/HUD/BoostPopUp/Box"));
}

TEST_F(UIScreens, RestartAsksFirstThenReloadsTheLevelWithTheHudStillUp) {
    Touch();
    Click("Canvas/HUD/Restart");
    ASSERT_TRUE(Active("Canvas/HUD/Sure"));
    EXPECT_EQ(TextAt("Canvas/HUD/Sure/Box/Message"), "Restart this level?");
    // The panel is active from the first moment but has no size yet; 0.3 seconds later it has to
    // be at exactly full scale.
    EXPECT_EQ(UISystem::Find("Canvas/HUD/Sure")->transform().localScale(), glm::vec3(0.0f)) << "it grows in";
    world.Seconds(0.3f);
    EXPECT_EQ(UISystem::Find("Canvas/HUD/Sure")->transform().localScale(), glm::vec3(1.0f));
    UIIngameMenuManager::Instance()->OpenRestartSure("something else");
    EXPECT_EQ(TextAt("Canvas/HUD/Sure/Box/Message"), "Restart this level?") << "an open panel keeps its text";

    Click("Canvas/HUD/Sure/Box/No");
    EXPECT_FALSE(Active("Canvas/HUD/Sure"));
    // The No must not have reloaded anything. The Yes below raises the load event within the click
    // itself, before a frame runs.
    EXPECT_EQ(events.loads, 0);

    Click("Canvas/HUD/Restart");
    Click("Canvas/HUD/Sure/Box/Yes");
    EXPECT_EQ(events.loads, 1);
    EXPECT_EQ(events.ends, 0);
    EXPECT_FALSE(Active("Canvas/HUD/Sure"));
    world.Frames(10);
    EXPECT_TRUE(Active("Canvas/HUD")) << "no level end: the HUD stays";
    EXPECT_FALSE(Active("Canvas/Start"));
    EXPECT_EQ(Progress(), 0.0f);
    // The start panel is not up after a restart, yet the level still waits for a touch. The first
    // start came from the touch at the top, so this one makes 2.
    Touch();
    EXPECT_EQ(events.starts, 2) << "the next touch starts the reloaded level";
}

TEST_F(UIScreens, SettingsPanelOpensAndClosesAndTheHapticsSwitchGivesFeedbackOnlyWhenOn) {
    Touch();
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    Click("Canvas/HUD/Settings/Gear");
    // The flag changes with the click, while the panel object stays active until its closing
    // animation is done. Code that asks whether the settings are open should therefore read the
    // flag.
    EXPECT_TRUE(hud.isSettingOpened);
    Click("Canvas/HUD/Settings/Gear");
    EXPECT_FALSE(hud.isSettingOpened);
    world.Seconds(0.3f);
    EXPECT_FALSE(Active("Canvas/HUD/Settings/Panel")) << "closed at the end of the closing animation";

    // Escape, Android's back, opens and closes it too.
    Input::Get().SetKey(eng::Key::Escape, true);
    world.Frames(1);
    // The key is let go after one frame, so that one press toggles the panel once and isn't left
    // held for the frames that follow.
    Input::Get().SetKey(eng::Key::Escape, false);
    EXPECT_TRUE(hud.isSettingOpened);
    world.Seconds(0.3f);
    EXPECT_TRUE(Active("Canvas/HUD/Settings/Panel"));

    // The counter is static and may already have counted, so the test compares with a starting
    // value. Switching off must add nothing, and switching on again must add exactly 1.
    const int64_t played = Haptics::PlayedCount();
    ASSERT_TRUE(GameManager::VibrationOn);
    Click("Canvas/HUD/Settings/Panel/Vibration");
    EXPECT_FALSE(GameManager::VibrationOn);
    EXPECT_TRUE(Active("Canvas/HUD/Settings/Panel/Vibration/HapticLine"));
    EXPECT_EQ(Haptics::PlayedCount(), played);
    world.Frames(1);
    Click("Canvas/HUD/Settings/Panel/Vibration");
    EXPECT_TRUE(GameManager::VibrationOn);
    EXPECT_FALSE(Active("Canvas/HUD/Settings/Panel/Vibration/HapticLine"));
    EXPECT_EQ(Haptics::PlayedCount(), played + 1);
}

TEST_F(UIScreens, DeveloperControlsAreHiddenWithoutDevAndF3TogglesTheFrameRate) {
    Touch();
    // Calls UISystem directly, because the Click helper would report the expected refusal as a
    // failure.
    EXPECT_FALSE(UISystem::Click("Canvas/HUD/Dev/Win"));
    EXPECT_FALSE(Active("Canvas/FPS"));
    Input::Get().SetKey(eng::Key::F3, true);
    world.Frames(1);
    Input::Get().SetKey(eng::Key::F3, false);
    EXPECT_TRUE(Active("Canvas/FPS"));
    world.Frames(30);
    const glm::vec4 r = UISystem::Find("Canvas/FPS")->GetComponent<FPSDisplay>()->_textRect;
    bool drawn = false;
    for (const eng::UIQuad& q : eng::UIDrawList::Current().quads) {
        // A quad counts when it starts at or beyond the rectangle's corner and ends within twice
        // its height. For a rectangle at 10, 10 with height 20, that means min.x and min.y from 10
        // and max.y up to 50. The right edge is left open.
        drawn = drawn || (q.texture == 1 && q.min.x >= r.x && q.min.y >= r.y && q.max.y <= r.y + 2 * r.w);
    }
    EXPECT_TRUE(drawn) << "the label is drawn in its corner";
}

class UIDevScreens : public testing::Test {
protected:
    // Returns its argument so that it can run as a member's initializer.
    static bool SetDev(bool on) {
        UIDevControls::DevMode = on;
        return on;
    }
    // Has to stay above the world: members are built in the order they are declared, and the
    // switch must be on before the world builds the interface.
    bool dev = SetDev(true);
    gameplaytest::GameWorld world{true};
    // The switch is static, so it is turned off again; otherwise the test that expects hidden
    // developer controls could fail in the same process.
    ~UIDevScreens() override { UIDevControls::DevMode = false; }
};

TEST_F(UIDevScreens, MoneyControlTriplesPlusOneAndTheTextFollowsOncePerFrame) {
    ASSERT_TRUE(Active("Canvas/HUD/Dev"));
    ASSERT_TRUE(Active("Canvas/FPS"));
    auto& money = Murn::DataManager::GameData->money;
    struct Case {
        BigMoney before;
        const char* after;
    };
    // Three times the money plus one: 0 gives 1, so the control also works from nothing, and 10
    // gives 31.
    for (const Case& c : {Case{BigMoney(0, 0), "1"}, Case{BigMoney(10, 0), "31"}}) {
        money = c.before;
        Click("Canvas/HUD/Dev/Money");
        EXPECT_EQ(money.ToString(), c.after);
        world.Frames(1);
        EXPECT_EQ(TextAt("Canvas/Money/Pill/Amount"), c.after);
    }
    // Three changes within a frame: the text waits for the end of the frame and shows the last.
    Murn::DataManager::EarnMoney(BigMoney(1, 0));
    Murn::DataManager::EarnMoney(BigMoney(1, 0));
    Murn::DataManager::EarnMoney(BigMoney(1, 0));
    // The data already holds 34 here, but the text still shows the 31 from the last case until a
    // frame has run.
    EXPECT_EQ(TextAt("Canvas/Money/Pill/Amount"), "31");
    world.Frames(1);
    EXPECT_EQ(TextAt("Canvas/Money/Pill/Amount"), "34");

    // This fixture has no counters of its own, so the test makes one just before the click it
    // wants to count.
    EventCounts events;
    Click("Canvas/HUD/Dev/Win");
    EXPECT_EQ(events.successes, 1);
}

} // namespace
