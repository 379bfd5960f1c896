/*
 * Checks when adverts may open and what follows from them: the waiting time between interstitials,
 * the outcome of rewarded adverts, the pause, the banner and the app key. The fixture owns the
 * engine and the save store, while the advert wrapper is one shared instance that has to be reset
 * between starts. A test picks a provider through Start, which creates the manager and runs one
 * frame of no time, then moves the clock with Run and asks for adverts. Results are read from the
 * wrapper's counters, from the events the fixture records and from the save file.
 */
#include "services/AdManager.h"

#include "core/Data.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/AdvertisementManager.h"
#include "services/PauseManager.h"
#include "services/UIBannerManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TavoniGames::Advertisements::AdProvider;
using TavoniGames::Advertisements::NQAdvertisementManager;
using TavoniGames::Advertisements::NQRewardedAdResult;
using TavoniGames::Advertisements::OpenAd;

// A game with its own save folder, a loaded record, short remote waiting times and a wrapper
// with the chosen provider. Frames are 0.1 s, so 10 frames are one second of game time.
class AdManagerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;
    // The two waits differ so that a test can tell which one was applied.
    static constexpr float kFirstWait = 15.0f;
    static constexpr float kWait = 10.0f;

    // The order matters: the store is attached before the record is loaded from it, and the
    // statics are reset before the listeners are added. The listeners then stay in place when a
    // test calls Restart, so the counters go on working across several starts.
    void SetUp() override {
        Restart();
        // Process id and random number together keep tests that run at the same time out of each
        // other's save folder.
        folder = fs::temp_directory_path() /
                 ("ad-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        setting.startRadius = 1.0f;
        Setting::Instance = &setting;
        eng::Log::SetSink([this](eng::LogLevel, const std::string& line) { logLines.push_back(line); });
        OpenStore();
        Murn::DataManager::Load();
        RemoteManager::ResetDefaults();
        RemoteManager::FirstInterstitialTime = kFirstWait;
        RemoteManager::InterstitialTime = kWait;
        AdManager::ResetStatics();
        PauseManager::ResetStatics();
        ads->Reset();
        AdManager::ShowInterstitialEvent.Add(this, [this] { ++interstitialEvents; });
        AdManager::ShowRewardedEvent.Add(this,
                                         [this](RewardImpressionType t) { rewardedRequests.push_back(t); });
        AdManager::RewardedFinishedEvent.Add(this, [this](RewardImpressionType t, NQRewardedAdResult r) {
            rewardedResults.emplace_back(t, r);
        });
    }

    // The log sink and the listeners hold this fixture, and Setting::Instance points at one of its
    // members. They are cleared here because these globals outlive the test.
    void TearDown() override {
        AdManager::ResetStatics();
        PauseManager::ResetStatics();
        RemoteManager::ResetDefaults();
        ads->Reset();
        Murn::DataManager::Reset();
        Setting::Instance = nullptr;
        eng::Log::SetSink(nullptr);
        fs::remove_all(folder);
        engine.reset();
    }

    // A new start of the game process: a new engine and a fresh wrapper (the record stays).
    void Restart() {
        // Assigning the new engine directly would construct it while the old one was still alive.
        engine.reset(); // one engine at a time
        engine = std::make_unique<eng::Engine>();
        ads->Reset();
    }

    // The data manager is given a plain pointer and the fixture keeps ownership. Replacing the
    // store destroys the old one, so SetStore has to follow before anything saves.
    void OpenStore() {
        store = std::make_unique<eng::KeyValueStore>(folder / "save.json");
        store->Load();
        Murn::DataManager::SetStore(store.get());
    }

    // Reads the file through a second store, so the answer is what was written to disk and not
    // what the game holds in memory.
    std::string StoredRecord() const {
        eng::KeyValueStore reader(folder / "save.json");
        reader.Load();
        return reader.GetString(Murn::DataManager::SaveKey);
    }

    // Creates the advert policy with `provider` and lets the wrapper report that it is ready
    // (a frame of no time, so the waiting time is still whole).
    AdManager* Start(AdProvider provider = AdProvider::Test) {
        // The provider is set before the manager exists and before the first frame, because the
        // wrapper's ready report comes in that frame.
        ads->SetProvider(provider);
        AdManager* manager = AdManager::Instance();
        engine->Frame(0.0f);
        return manager;
    }

    void Run(float seconds) {
        // Adding a half rounds to the nearest whole frame. 14.5 s gives 145 frames even if the
        // division comes out slightly below 145; plain truncation would then lose one.
        for (int frames = static_cast<int>(seconds / kFrame + 0.5f); frames > 0; --frames) {
            engine->Frame(kFrame);
        }
    }

    std::unique_ptr<eng::Engine> engine;
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    Setting setting;
    fs::path folder;
    std::unique_ptr<eng::KeyValueStore> store;
    std::vector<std::string> logLines;
    int interstitialEvents = 0;
    std::vector<RewardImpressionType> rewardedRequests;
    std::vector<std::pair<RewardImpressionType, NQRewardedAdResult>> rewardedResults;
};

TEST_F(AdManagerTest, TheFirstInterstitialOfALifeWaitsLongerThanLaterStarts) {
    struct Case {
        bool seen;
        float wait;
    };
    // A record without the flag waits 15 s after the start, one with the flag 10 s.
    for (const Case c : {Case{false, kFirstWait}, Case{true, kWait}}) {
        SCOPED_TRACE(c.seen ? "seen before" : "first start");
        Restart();
        Murn::DataManager::GameData->firstInterSeen = c.seen;
        interstitialEvents = 0;
        AdManager* manager = Start();
        // Exact equality works because Start has run no game time yet.
        EXPECT_EQ(manager->interstitialCD(), c.wait);

        // Stops half a second short, at 14.5 s or 9.5 s; the next run goes to half a second past.
        // The margin keeps rounding in the summed 0.1 s frames from deciding the result.
        Run(c.wait - 0.5f);
        manager->ShowInterstitial();
        EXPECT_EQ(ads->interstitialsShown(), 0);
        EXPECT_EQ(interstitialEvents, 0);

        Run(1.0f);
        manager->ShowInterstitial();
        EXPECT_EQ(ads->interstitialsShown(), 1);
        EXPECT_EQ(interstitialEvents, 1);
        EXPECT_TRUE(Murn::DataManager::GameData->firstInterSeen);
        ads->Finish();

        // In both cases the wait is now the shorter one: the flag was set by the advert just
        // shown, so the first start goes from 15 s to 10 s.
        manager->ShowInterstitial(); // the wait starts again
        EXPECT_EQ(ads->interstitialsShown(), 1);
        EXPECT_EQ(manager->interstitialCD(), kWait);
    }
}

TEST_F(AdManagerTest, NoInterstitialReadyChangesNothing) {
    AdManager* manager = Start(AdProvider::None);
    Run(kFirstWait + 1.0f);
    // Read after the wait has run out, so the comparison below shows that a request without an
    // advert does not start a new wait.
    const float waited = manager->interstitialCD();
    manager->ShowInterstitial();
    EXPECT_EQ(interstitialEvents, 0);
    EXPECT_EQ(manager->interstitialCD(), waited);
    EXPECT_FALSE(Murn::DataManager::GameData->firstInterSeen);
    // Loading the record does not create the file, so its absence shows that nothing was saved.
    EXPECT_FALSE(fs::exists(folder / "save.json"));
}

TEST_F(AdManagerTest, FirstInterSeenIsSavedAtTheFirstInterstitialOnly) {
    // With this provider an advert is over when the call returns, so no Finish is needed between
    // the two requests.
    AdManager* manager = Start(AdProvider::Instant);
    Run(kFirstWait + 0.5f);
    manager->ShowInterstitial();
    // The comma belongs to the search text: without it level 1 would also match 10 or 17.
    EXPECT_NE(StoredRecord().find("\"level\":1,"), std::string::npos);
    EXPECT_NE(StoredRecord().find("\"firstInterSeen\":true"), std::string::npos);

    Murn::DataManager::GameData->level = 7; // unsaved progress: a second save would store it
    Run(kWait + 0.5f);
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown(), 2);
    EXPECT_NE(StoredRecord().find("\"level\":1,"), std::string::npos);

    OpenStore(); // the next start reads the flag back and waits the regular time
    Murn::DataManager::Load();
    EXPECT_TRUE(Murn::DataManager::GameData->firstInterSeen);
}

TEST_F(AdManagerTest, ARewardedRequestWithNoAdvertRaisesTheEventButGivesNoReward) {
    AdManager* manager = Start(AdProvider::None);
    int rewards = 0;
    // The event reports the request, not the advert, so it is raised although the call returns
    // false and neither callback runs.
    EXPECT_FALSE(manager->ShowRewarded([&] { ++rewards; }, nullptr, RewardImpressionType::rw_upgradeSpeed));
    EXPECT_EQ(rewardedRequests, std::vector<RewardImpressionType>{RewardImpressionType::rw_upgradeSpeed});
    Run(1.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(rewardedResults.empty());
    // One second has been counted off the 15 s as usual. The tolerance covers ten subtractions of
    // 0.1.
    EXPECT_NEAR(manager->interstitialCD(), kFirstWait - 1.0f, 1e-3); // not postponed either
}

TEST_F(AdManagerTest, TheRewardIsGivenUnlessThePlayerSkipped) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, which is what lets them convert to plain
        // function pointers.
        bool (*end)(NQAdvertisementManager&); // how the player leaves the advert
        NQRewardedAdResult result;
        int rewards;
        int skips;
    };
    // An advert that fails after it has opened still pays out. Only the skipped case withholds the
    // reward and calls the skip callback instead.
    const Case cases[] = {
        {"finished", [](NQAdvertisementManager& a) { return a.Finish(); }, NQRewardedAdResult::Finished, 1,
         0},
        {"failed after showing", [](NQAdvertisementManager& a) { return a.Fail(); },
         NQRewardedAdResult::Failed, 1, 0},
        {"skipped", [](NQAdvertisementManager& a) { return a.Skip(); }, NQRewardedAdResult::Skipped, 0, 1},
    };
    AdManager* manager = Start();
    // One manager serves all cases with no frames in between, so rewarded adverts are not held
    // back by the interstitial wait. The callbacks refer to counters local to the loop, so the
    // advert has to end within its own round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rewardedResults.clear();
        int rewards = 0;
        int skips = 0;
        ASSERT_TRUE(
            manager->ShowRewarded([&] { ++rewards; }, [&] { ++skips; }, RewardImpressionType::rw_sellBuff));
        EXPECT_EQ(ads->openAd(), OpenAd::Rewarded);
        EXPECT_EQ(rewards, 0); // nothing until the advert ends
        EXPECT_TRUE(c.end(*ads));
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(skips, c.skips);
        ASSERT_EQ(rewardedResults.size(), 1u);
        EXPECT_EQ(rewardedResults[0].first, RewardImpressionType::rw_sellBuff);
        EXPECT_EQ(rewardedResults[0].second, c.result);
    }
    EXPECT_EQ(ToString(RewardImpressionType::rw_capacityBuff), "rw_capacityBuff");
    EXPECT_EQ(ToString(RewardImpressionType::rw_upgradeSize), "rw_upgradeSize");
}

TEST_F(AdManagerTest, AnInstantRewardedAdvertCompletesWithinTheRequest) {
    AdManager* manager = Start(AdProvider::Instant);
    int rewards = 0;
    EXPECT_TRUE(manager->ShowRewarded([&] { ++rewards; }, nullptr, RewardImpressionType::rw_radiusPopup));
    // Already counted when ShowRewarded returns. Code that calls it must have its state ready
    // before the call, since the reward can arrive inside it.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ads->openAd(), OpenAd::None);
    EXPECT_EQ(ads->rewardedShown(), 1);
    ASSERT_EQ(rewardedResults.size(), 1u);
    EXPECT_EQ(rewardedResults[0].second, NQRewardedAdResult::Finished);
}

TEST_F(AdManagerTest, ARewardedAdvertPostponesTheNextInterstitial) {
    AdManager* manager = Start(AdProvider::Instant);
    Run(kFirstWait + 1.0f); // an interstitial could show now
    // Both callbacks may be null, even for an advert that is completed.
    ASSERT_TRUE(manager->ShowRewarded(nullptr, nullptr, RewardImpressionType::rw_capacityBuff));
    // 9.5 s after the rewarded advert is too early and 10.5 s is enough. The regular wait applies
    // although no interstitial has been seen yet; the first wait of 15 s would still block the
    // second request.
    Run(kWait - 0.5f);
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown(), 0);
    Run(1.0f);
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown(), 1);
}

TEST_F(AdManagerTest, TheGameStandsStillWhileATestAdvertIsOpen) {
    struct Case {
        const char* name;
        float duration; // the Test provider's defaults
        bool rewarded;
    };
    std::vector<bool> audio;
    PauseManager::AudioPause = [&](bool paused) { audio.push_back(paused); };
    AdManager* manager = Start();
    engine->CreateGameObject("Pause")->AddComponent<PauseManager>();
    // 15.5 s lets the interstitial case open at once. The rewarded case needs no wait.
    Run(kFirstWait + 0.5f);
    for (const Case c : {Case{"interstitial", 3.0f, false}, Case{"rewarded", 5.0f, true}}) {
        SCOPED_TRACE(c.name);
        audio.clear();
        int rewards = 0;
        if (c.rewarded) {
            manager->ShowRewarded([&] { ++rewards; }, nullptr, RewardImpressionType::rw_sizeBuff);
        } else {
            manager->ShowInterstitial();
        }
        ASSERT_NE(ads->openAd(), OpenAd::None);
        EXPECT_EQ(engine->timeScale, 0.0f);
        const double gameTime = engine->time();
        const float wait = manager->interstitialCD();

        // The engine still gets its 0.1 s frames, and the advert's own duration runs on them while
        // the time scale is 0. The interstitial is therefore open at 2.5 s and closed at 3.5 s,
        // the rewarded one open at 4.5 s and closed at 5.5 s.
        Run(c.duration - 0.5f);
        EXPECT_NE(ads->openAd(), OpenAd::None);
        EXPECT_EQ(engine->time(), gameTime);
        EXPECT_EQ(manager->interstitialCD(), wait); // the waiting time does not run under an advert
        EXPECT_EQ(rewards, 0);

        Run(1.0f);
        EXPECT_EQ(ads->openAd(), OpenAd::None);
        EXPECT_EQ(engine->timeScale, 1.0f);
        // Exactly one pause and one resume: repeated calls during the advert would lengthen the
        // list.
        EXPECT_EQ(audio, (std::vector<bool>{true, false}));
        EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
        Run(1.0f);
        EXPECT_GT(engine->time(), gameTime);
    }
}

TEST_F(AdManagerTest, WithoutAdPauseAdvertsOpenOverARunningGame) {
    RemoteManager::AdPauseActive = false;
    AdManager* manager = Start();
    // The pause component is present here too, so the switched-off setting is what keeps the game
    // running.
    engine->CreateGameObject("Pause")->AddComponent<PauseManager>();
    Run(kFirstWait + 0.5f);
    manager->ShowInterstitial();
    ASSERT_EQ(ads->openAd(), OpenAd::Interstitial);
    const double gameTime = engine->time();
    // One second is well within the 3 s of the interstitial, so the advert is still open while
    // game time advances. The check asks for 0.9 s to leave room for rounding.
    Run(1.0f);
    EXPECT_EQ(engine->timeScale, 1.0f);
    EXPECT_GT(engine->time(), gameTime + 0.9);
}

TEST_F(AdManagerTest, TheBannerShowsOnceTheWrapperHasLoadedIt) {
    for (const AdProvider provider : {AdProvider::Test, AdProvider::None}) {
        SCOPED_TRACE(std::string(ToString(provider)));
        Restart();
        UIBannerManager* bannerManager = UIBannerManager::Instance();
        eng::GameObject* banner = engine->CreateGameObject("Banner");
        // Starts hidden, so a visible banner later on is the banner manager's doing.
        banner->SetActive(false);
        bannerManager->banner = banner;
        // The banner object is handed over before this call, because the request and the loaded
        // report follow in this frame and the next. Without a provider the second report does not
        // show it.
        Start(provider); // the initialised report: the banner is requested
        EXPECT_FALSE(bannerManager->bannerActive());
        engine->Frame(kFrame); // the loaded report
        EXPECT_EQ(bannerManager->bannerActive(), provider != AdProvider::None);
        EXPECT_EQ(banner->activeSelf(), provider != AdProvider::None);
    }
}

TEST_F(AdManagerTest, TheAppKeyIsHandedToTheWrapperAndAMalformedOneIsReported) {
    struct Case {
        const char* key;
        bool valid;
    };
    // The accepted keys have nine letters or digits, in either case. The rejected ones have eight
    // characters, ten characters, a hyphen in place of a letter or digit, or nothing at all.
    for (const Case c : {Case{"85a1b2c3d", true}, Case{"ABC123xyz", true}, Case{"85a1b2c3", false},
                         Case{"85a1b2c3de", false}, Case{"85a1-2c3d", false}, Case{"", false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AdManager::IsValidAppKey(c.key), c.valid);
        Restart();
        logLines.clear();
        // Set before Start, which creates the manager that passes the key on. The log was emptied
        // after the restart, so the count covers this start alone.
        AdManager::AppKey = c.key;
        Start();
        // A malformed key is still passed on unchanged; the difference is the one log line.
        EXPECT_EQ(ads->appKey(), c.key);
        EXPECT_EQ(logLines.size(), c.valid ? 0u : 1u);
    }
}

} // namespace
