// The HUD's booster side in the shipped game scene: the buttons' delay, their adverts and
// impression types, the sell button's offers, the timer texts, the pick-up pop-up free or for
// an advert by level, and the double pop-up after every n-th accepted pop-up.
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/BuffManager.h"
#include "gameplay/PopUpItem.h"
#include "platform/AdvertisementManager.h"
#include "services/AdManager.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/UIIngameMenuManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gameplaytest::GameWorld;
using TavoniGames::Advertisements::AdProvider;
using TavoniGames::Advertisements::NQAdvertisementManager;

constexpr const char* kCapacityButton = "Canvas/HUD/Boosters/Capacity";
constexpr const char* kSizeButton = "Canvas/HUD/Boosters/Size";
constexpr const char* kSellButton = "Canvas/HUD/Boosters/Sell";

class BoosterButtonsTest : public ::testing::Test {
protected:
    // Declaration order matters: members are built from top to bottom, and hud and buffs bind to
    // instances that must already exist when the references are set, so world comes first.
    GameWorld world;
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    BuffManager& buffs = *BuffManager::Instance();
    std::vector<std::string> rewardedRequests;

    // Records the type of each rewarded request in the order it is made. The event reports
    // requests, not outcomes, so an entry appears even when no advert can be shown.
    void SetUp() override {
        AdManager::ShowRewardedEvent.Add(
            this, [this](RewardImpressionType type) { rewardedRequests.emplace_back(ToString(type)); });
    }
    // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { AdManager::ShowRewardedEvent.Remove(this); }

    // The world starts without adverts; this gives it a wrapper whose adverts complete at once.
    static void InstantAdverts() {
        NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
        ads->Reset();
        ads->SetProvider(AdProvider::Instant);
        ads->init(AdManager::AppKey);
        // The manager is looked up when a result arrives, and a result without a manager is
        // dropped.
        ads->rewardedAdResultCallback = [](TavoniGames::Advertisements::NQRewardedAdResult result) {
            if (AdManager* manager = AdManager::Instance()) {
                manager->RewardedAdResultCallback(result);
            }
        };
        ads->Update(0.0f);
    }
    static bool Active(const char* path) {
        const eng::GameObject* go = eng::UISystem::Find(path);
        return go && go->activeInHierarchy();
    }
    // An unset reference counts as inactive, like a path that finds nothing.
    static bool Active(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }
    static std::string TextOf(const eng::Ref<eng::Text>& text) { return text ? text->text : "<none>"; }
    // Any type other than Radius gives the capacity pick-up. The world's object owns the returned
    // component, so the reference is good for as long as that object lives.
    PopUpItem& PickUp(PopUpType type) {
        eng::GameObject* go =
            world.Spawn(type == PopUpType::Radius ? "SizePickUp" : "CapacityPickUp", {30.0f, 1.0f, 30.0f});
        return *go->GetComponent<PopUpItem>();
    }
    void PressAll() {
        for (const char* path : {kCapacityButton, kSizeButton, kSellButton}) {
            // The second Click sits in the failure message, which is evaluated when the first
            // click has failed. It fetches the reason and does not press a working button twice.
            EXPECT_TRUE(eng::UISystem::Click(path)) << path << ": " << eng::UISystem::Click(path).reason;
        }
    }
};

TEST_F(BoosterButtonsTest, ButtonsComeUpAfterTheRemoteDelayOrAtOnceWhenABoosterStarts) {
    EXPECT_FALSE(hud.isButtonOpened);
    EXPECT_FALSE(Active(kCapacityButton));
    // Half a second before the delay the buttons are still hidden; one more second takes the clock
    // half a second past it.
    world.Seconds(RemoteManager::BoosterButtonsOpenTime - 0.5f);
    EXPECT_FALSE(Active(kSizeButton));
    world.Seconds(1.0f);
    EXPECT_TRUE(hud.isButtonOpened);
    for (const char* path : {kCapacityButton, kSizeButton, kSellButton}) {
        EXPECT_TRUE(Active(path)) << path;
    }

    // With the buttons closed again, starting one booster must open the whole group without a new
    // wait, the sell button included.
    hud.CloseButtons();
    hud.ActivateCapacityBuff();
    EXPECT_TRUE(hud.isButtonOpened);
    EXPECT_TRUE(Active(kSellButton));
    EXPECT_TRUE(buffs.capacityBuffActive);
    EXPECT_TRUE(Active(hud.activeCapacityBuffButtonImage));
    EXPECT_FALSE(Active(hud.passiveCapacityBuffButtonImage));
}

TEST_F(BoosterButtonsTest, WithoutAdvertsTheButtonsStartNothing) {
    hud.OpenButtons();
    PressAll();
    world.Frames(2);
    EXPECT_FALSE(buffs.capacityBuffActive || buffs.sizeBuffActive || buffs.sellBuffActive);
    // All three requests are announced in the order of the presses, although no booster starts.
    EXPECT_EQ(rewardedRequests, (std::vector<std::string>{"rw_capacityBuff", "rw_sizeBuff", "rw_sellBuff"}));
}

TEST_F(BoosterButtonsTest, WatchedAdvertsStartTheBoostersAndARunningOneIsNotSoldAgain) {
    InstantAdverts();
    hud.OpenButtons();
    PressAll();
    EXPECT_TRUE(buffs.capacityBuffActive && buffs.sizeBuffActive && buffs.sellBuffActive);
    EXPECT_EQ(buffs.currentSellBuffLevel, 1);
    // Forgets the first three requests, so that anything recorded from here on comes from pressing
    // a booster that is already running. Those clicks still succeed, but must ask for no advert.
    rewardedRequests.clear();
    EXPECT_TRUE(eng::UISystem::Click(kCapacityButton));
    EXPECT_TRUE(eng::UISystem::Click(kSizeButton));
    EXPECT_TRUE(rewardedRequests.empty());
    // The second sell stage is on offer until it is bought; then the button gives way.
    EXPECT_TRUE(eng::UISystem::Click(kSellButton));
    EXPECT_EQ(buffs.currentSellBuffLevel, 2);
    EXPECT_FALSE(Active(kSellButton));
    EXPECT_TRUE(Active(hud.sellPassiveView));
}

TEST_F(BoosterButtonsTest, SellButtonOffersTheNextStageInWholeMinutesRoundedHalfToEven) {
    Setting& setting = *Setting::Instance;
    struct Case {
        float seconds;
        std::string text;
    };
    // Halves go to the even minute: 150 seconds are 2.5 minutes and read 2, while 210 seconds are
    // 3.5 minutes and read 4. 20 seconds are a third of a minute and read 0.
    for (const Case& c : {Case{120.0f, "FOR 2MIN"}, Case{300.0f, "FOR 5MIN"}, Case{150.0f, "FOR 2MIN"},
                          Case{210.0f, "FOR 4MIN"}, Case{60.0f, "FOR 1MIN"}, Case{20.0f, "FOR 0MIN"}}) {
        // Both stages get the same time, so the expected text depends on the rounding alone.
        setting.sellBuffTime = {c.seconds, c.seconds};
        EXPECT_EQ(UIIngameMenuManager::SellOfferText(0), c.text) << c.seconds;
    }
    // Different times tell the stages apart. Once the first stage of 120 seconds runs, the button
    // offers the second, 300 seconds or 5 minutes. A tick of 121 seconds outlasts the first stage,
    // so the level returns to 0 and the offer to 2 minutes.
    setting.sellBuffTime = {120.0f, 300.0f};
    hud.OpenButtons();
    hud.ActivateSellBuff();
    EXPECT_EQ(TextOf(hud.sellButtonText), "FOR 5MIN");
    buffs.Tick(121.0f);
    EXPECT_EQ(TextOf(hud.sellButtonText), "FOR 2MIN");
    EXPECT_TRUE(Active(kSellButton));
    EXPECT_EQ(buffs.currentSellBuffLevel, 0);
}

TEST_F(BoosterButtonsTest, TimerTextsShowMinutesAndSecondsOfWhatIsLeft) {
    struct Case {
        float seconds;
        std::string text;
    };
    // A time within a millisecond of the full minute reads as that minute, and a whole hour reads
    // 00:00 because the text has no place for hours.
    for (const Case& c : {Case{59.9996f, "01:00"}, Case{61.0f, "01:01"}, Case{3600.0f, "00:00"}}) {
        buffs.ActiveSizeBuff(c.seconds);
        buffs.ActiveCapacityBuff(c.seconds);
        // A tick of zero length brings the texts up to date without using up any of the time.
        buffs.Tick(0.0f);
        EXPECT_EQ(TextOf(hud.sizeBuffTimerText), c.text) << c.seconds;
        EXPECT_EQ(TextOf(hud.capacityBuffTimerText), c.text) << c.seconds;
    }
    buffs.ActiveSellBuff();
    buffs.Tick(0.5f);
    EXPECT_EQ(TextOf(hud.sellTimerText), "00:59");
}

TEST_F(BoosterButtonsTest, PopUpIsFreeUpToTheRemoteLevelAndCostsAnAdvertAfterIt) {
    struct Case {
        int freeLevel;
        int level;
        bool free;
    };
    // The offer is free while the level is not above the free level: 3 of 3 is free, 4 of 3 is
    // not, and a free level of 0 makes even level 1 cost an advert.
    for (const Case& c :
         {Case{1, 1, true}, Case{1, 2, false}, Case{3, 3, true}, Case{3, 4, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.freeLevel) + " / level " + std::to_string(c.level));
        RemoteManager::FreePopUpLevel = c.freeLevel;
        GameManager::CurrentLevel = c.level;
        hud.ShowPopUp(PickUp(PopUpType::Radius));
        ASSERT_TRUE(hud.popUpActive);
        EXPECT_TRUE(Active(hud.sizePopUpParent));
        EXPECT_FALSE(Active(hud.capacityPopUpParent));
        EXPECT_EQ(Active("Canvas/HUD/BoostPopUp/Box/Size/Free"), c.free);
        EXPECT_EQ(Active("Canvas/HUD/BoostPopUp/Box/Size/Watch"), !c.free);
        // No adverts are available: only the free offer grants the booster.
        rewardedRequests.clear();
        hud.PopUpRadiusButton();
        EXPECT_EQ(buffs.sizeBuffActive, c.free);
        EXPECT_EQ(rewardedRequests,
                  c.free ? std::vector<std::string>{} : std::vector<std::string>{"rw_radiusPopup"});
        // A press that brings no booster leaves the pop-up open, so the offer still stands.
        EXPECT_EQ(hud.popUpActive, !c.free);
        // Clears up for the next case: closes a pop-up left open, ends the booster with a zero
        // duration and a tick, and gives the HUD some frames to settle. A booster left running
        // would spoil the next check of sizeBuffActive.
        hud.NoThanksButton();
        buffs.ActiveSizeBuff(0.0f);
        buffs.Tick(0.0f);
        world.Frames(20);
    }
}

TEST_F(BoosterButtonsTest, AnOpenPopUpIgnoresASecondPickUpAndTheAdvertVersionPaysWithItsOwnType) {
    InstantAdverts();
    RemoteManager::FreePopUpLevel = 1;
    // One level above the free one, so accepting the pop-up goes through an advert.
    GameManager::CurrentLevel = 2;
    PopUpItem& capacity = PickUp(PopUpType::Capacity);
    hud.ShowPopUp(capacity);
    hud.ShowPopUp(PickUp(PopUpType::Radius));
    // The second pick-up must not replace the first, otherwise the button below would pay for the
    // wrong item.
    EXPECT_EQ(hud.currentPopUpItem.Get(), &capacity);
    EXPECT_TRUE(Active(hud.capacityPopUpParent));
    hud.PopUpCapacityButton();
    // The pop-up reports its own impression type, distinct from the rw_capacityBuff that the HUD
    // button sends.
    EXPECT_EQ(rewardedRequests, std::vector<std::string>{"rw_capacityPopup"});
    EXPECT_TRUE(buffs.capacityBuffActive);
    EXPECT_FALSE(hud.popUpActive);
    EXPECT_EQ(hud.currentPopUpCount, 1);
}

TEST_F(BoosterButtonsTest, DoublePopUpFollowsEveryNthAcceptedPopUpAndGivesBothBoostersItsTime) {
    RemoteManager::DoublePopUpShowCount = 3;
    RemoteManager::FreePopUpLevel = 1;
    GameManager::CurrentLevel = 1;
    std::vector<int> shownAfter;
    // With a count of 3, six accepted pop-ups should bring the double one after the third and the
    // sixth.
    for (int accepted = 1; accepted <= 6; ++accepted) {
        // A declined pop-up in between does not count.
        hud.ShowPopUp(PickUp(PopUpType::Capacity));
        hud.NoThanksButton();
        // Odd rounds accept a capacity pop-up and even rounds a size one, which shows that both
        // kinds feed the same counter.
        hud.ShowPopUp(PickUp(accepted % 2 ? PopUpType::Capacity : PopUpType::Radius));
        if (accepted % 2) {
            hud.PopUpCapacityButton();
        } else {
            hud.PopUpRadiusButton();
        }
        // The double pop-up opens with a delay: still hidden 0.4 seconds after the accept, and
        // looked for at 0.6 seconds.
        world.Seconds(0.4f);
        EXPECT_FALSE(Active(hud.doublePopUpParent)) << accepted;
        world.Seconds(0.2f);
        if (Active(hud.doublePopUpParent)) {
            shownAfter.push_back(accepted);
            EXPECT_TRUE(Active(hud.darkBackGround));
            EXPECT_EQ(TextOf(hud.doublePopUpText), "Increase booster durations to 60 seconds");
            EXPECT_FALSE(Active(hud.doublePopUpNoThanksButton));
            // The way to decline appears later than the offer itself; the extra 0.1 seconds steps
            // past the exact moment.
            world.Seconds(RemoteManager::NoThanksOpenTime + 0.1f);
            EXPECT_TRUE(Active(hud.doublePopUpNoThanksButton));
            // Closed here so the next round starts with no double pop-up on screen and its check
            // at 0.4 seconds holds.
            hud.DoublePopUpClose();
        }
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{3, 6}));
    // Six and not twelve: the declined pop-up in each round left the counter alone.
    EXPECT_EQ(hud.currentPopUpCount, 6);

    // Success sets both boosters to exactly the reward time, shorter than what was left.
    buffs.ActiveCapacityBuff(500.0f);
    hud.DoublePopUpSuccess();
    // The capacity booster had just been given 500 seconds, so matching the reward time shows that
    // the duration is replaced, not extended or kept at the longer value.
    EXPECT_FLOAT_EQ(buffs.capacityTimer.Duration(), RemoteManager::DoublePopUpRewardTime);
    EXPECT_FLOAT_EQ(buffs.sizeBuffTimer.Duration(), RemoteManager::DoublePopUpRewardTime);
    EXPECT_TRUE(buffs.sizeBuffActive && buffs.capacityBuffActive);
    EXPECT_FALSE(Active(hud.doublePopUpParent));

    // A setting of 0 turns the double pop-up off. The one second wait is longer than the 0.6
    // seconds after which it showed in the loop above.
    RemoteManager::DoublePopUpShowCount = 0;
    hud.currentPopUpCount = 2;
    hud.PopUpComplete();
    world.Seconds(1.0f);
    EXPECT_FALSE(Active(hud.doublePopUpParent));
}

TEST_F(BoosterButtonsTest, TheBotTakesFreeOffersAndAdvertOnesOnlyWhenAdvertsCompleteAtOnce) {
    struct Case {
        int level;
        bool instantAdverts;
        bool taken;
    };
    RemoteManager::FreePopUpLevel = 1;
    world.engine.CreateGameObject("Bot")->AddComponent<AutoPlayer>();
    // Order matters: instant adverts stay on once a case has switched them on, so the cases
    // without adverts come first.
    for (const Case& c : {Case{1, false, true}, Case{2, false, false}, Case{2, true, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) +
                     (c.instantAdverts ? ", instant adverts" : ", no adverts"));
        if (c.instantAdverts) {
            InstantAdverts();
        }
        GameManager::CurrentLevel = c.level;
        hud.ShowPopUp(PickUp(PopUpType::Capacity));
        // The bot gets one second to act. An offer it does not take must still be open afterwards,
        // with no booster running.
        world.Seconds(1.0f);
        EXPECT_EQ(buffs.capacityBuffActive, c.taken);
        EXPECT_EQ(hud.popUpActive, !c.taken);
        // Closes the offer the bot left alone and cuts the booster to zero, so the next case
        // starts from a clean state.
        hud.NoThanksButton();
        buffs.ActiveCapacityBuff(0.0f);
        world.Seconds(1.5f); // the bot waits for the pop-up to go
    }
}

} // namespace
