// The test advert's card on the shipped content: it shows while a test advert is open, with its
// kind and countdown, and a rewarded advert's close control skips it without the reward, while a
// rewarded advert watched to its end rewards once.
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/AdvertisementManager.h"
#include "services/AdManager.h"
#include "tests/gameplay/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using eng::UISystem;
using TavoniGames::Advertisements::AdProvider;
using TavoniGames::Advertisements::NQAdvertisementManager;
using TavoniGames::Advertisements::NQRewardedAdResult;

// A path that finds no object counts as not shown.
bool Shown(const std::string& path) {
    const eng::GameObject* go = UISystem::Find(path);
    return go && go->activeInHierarchy();
}

// The fallback text carries the path, so a failed comparison says which label was missing.
std::string TextAt(const std::string& path) {
    const eng::GameObject* go = UISystem::Find(path);
    const auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

class AdvertCard : public testing::Test {
protected:
    void SetUp() override { Use(AdProvider::Test); }
    // Runs in SetUp and again in a test that wants another provider, so it starts with a reset.
    // The result callback hands the advert's outcome to AdManager, which is how a watched advert
    // reaches the reward action.
    void Use(AdProvider provider) {
        NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
        AdManager* manager = AdManager::Instance();
        ads->Reset();
        ads->SetProvider(provider);
        ads->init(AdManager::AppKey);
        ads->rewardedAdResultCallback = [manager](NQRewardedAdResult result) {
            manager->RewardedAdResultCallback(result);
        };
        world.Frames(1);
    }
    // Members are destroyed after TearDown, so the world still exists while the adverts are reset.
    void TearDown() override { NQAdvertisementManager::Instance()->Reset(); }
    // Counts rewards through the success action, then runs two frames so the card can follow the
    // advert's state.
    void Rewarded() {
        AdManager::Instance()->ShowRewarded([this] { ++rewards; }, nullptr,
                                            RewardImpressionType::rw_sizeBuff);
        world.Frames(2);
    }

    gameplaytest::GameWorld world;
    int rewards = 0;
};

TEST_F(AdvertCard, AnEarlyCloseOfARewardedAdvertGivesNothingAndAWatchedOneRewardsOnce) {
    ASSERT_FALSE(Shown("Canvas/AdvertCard"));
    // First round: the advert is closed while the countdown still reads 5, so the reward count has
    // to stay at 0.
    Rewarded();
    ASSERT_TRUE(Shown("Canvas/AdvertCard"));
    EXPECT_EQ(TextAt("Canvas/AdvertCard/Card/Kind"), "REWARDED");
    EXPECT_EQ(TextAt("Canvas/AdvertCard/Card/Countdown"), "Reward in 5");
    ASSERT_TRUE(Shown("Canvas/AdvertCard/Close"));
    ASSERT_TRUE(UISystem::Click("Canvas/AdvertCard/Close"));
    world.Frames(2);
    EXPECT_FALSE(Shown("Canvas/AdvertCard"));
    EXPECT_EQ(rewards, 0) << "closed early: skipped, no reward";
    EXPECT_EQ(eng::Engine::Current()->timeScale, 1.0f) << "the game runs again";

    Rewarded();
    // Two of the five seconds pass, leaving 3. The further 3.5 seconds bring the total to 5.5,
    // just past the end of the advert.
    world.Seconds(2.0f);
    EXPECT_EQ(TextAt("Canvas/AdvertCard/Card/Countdown"), "Reward in 3")
        << "the countdown runs while the game is paused";
    world.Seconds(3.5f);
    EXPECT_FALSE(Shown("Canvas/AdvertCard"));
    EXPECT_EQ(rewards, 1);
    // Extra time after the reward would bring out a second payout.
    world.Seconds(1.0f);
    EXPECT_EQ(rewards, 1) << "once";
}

TEST_F(AdvertCard, InstantAdvertsShowNoCardAndRewardAtOnce) {
    // Replaces the test provider that SetUp installed, before any advert is requested.
    Use(AdProvider::Instant);
    Rewarded();
    EXPECT_FALSE(Shown("Canvas/AdvertCard"));
    EXPECT_EQ(rewards, 1);
    NQAdvertisementManager::Instance()->showInterstitial();
    world.Frames(2);
    EXPECT_FALSE(Shown("Canvas/AdvertCard"));
}

TEST_F(AdvertCard, AnInterstitialCountsDownWithoutAClose) {
    NQAdvertisementManager::Instance()->showInterstitial();
    world.Frames(2);
    ASSERT_TRUE(Shown("Canvas/AdvertCard"));
    EXPECT_EQ(TextAt("Canvas/AdvertCard/Card/Kind"), "INTERSTITIAL");
    EXPECT_EQ(TextAt("Canvas/AdvertCard/Card/Countdown"), "Closes in 3");
    EXPECT_FALSE(Shown("Canvas/AdvertCard/Close"));
    // Half a second more than the countdown of 3, so the card must have gone by itself.
    world.Seconds(3.5f);
    EXPECT_FALSE(Shown("Canvas/AdvertCard"));
}

} // namespace
