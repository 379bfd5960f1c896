// A run of the game owns what the parts share: destroying it and making another starts the game
// from the defaults, whatever the last run left in the names the parts use; and two runs never
// exist at once.
#include "app/GameRun.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/KeyValueStore.h"
#include "engine/RunState.h"
#include "framework/InputManager.h"
#include "gameplay/BoosterState.h"
#include "gameplay/HoleController.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "services/AdManager.h"
#include "tests/support/Process.h"
#include "ui/UIDevControls.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

TEST(GameRun, ARunMadeAfterAnotherStartsFromTheDefaults) {
    TempDir dir;
    Setting tuning;
    int heard = 0;
    {
        // The first run lives in an inner block so that its destructor has finished before the
        // second is made. The counter and the tuning are declared outside it, because the run's
        // shared names refer to them.
        GameRunSetup setup;
        setup.saveFolder = dir.path();
        setup.serviceFolder = dir.path();
        setup.devControls = true;
        setup.devShortcuts = true;
        GameRun first(setup);
        EXPECT_EQ(GameRun::Current(), &first);
        ASSERT_NE(first.store(), nullptr);
        // Seeing the switch on here gives the later check its meaning: false in the second run is
        // then a reset, not a value that was never set.
        EXPECT_TRUE(UIDevControls::DevMode);
        EXPECT_TRUE(Murn::InputManager::CameraSource);
        // What a run of play leaves behind.
        GameManager::CurrentLevel = 7;
        // Both subscribers count into the same variable, so a single survivor of either event
        // would show up in the second run.
        GameManager::LevelStartEvent.Add(&heard, [&heard] { ++heard; });
        EventManager::UpgradePurchasedEvent.Add(&heard, [&heard](const UpgradePurchased&) { ++heard; });
        RemoteManager::InterstitialTime = 3.0f;
        RemoteManager::MaxSizeLevelUpgradeWithRewarded = 99;
        AdManager::AppKey = "changed99";
        BoosterState::SizeBuffRatio = [] { return 2.0f; };
        Murn::DataManager::Install(Murn::Data{});
        Murn::DataManager::LiveStats().radius = 9.0f;
        Setting::Instance = &tuning;
    }
    EXPECT_EQ(GameRun::Current(), nullptr);

    // A default setup has no folders and no developer switches, so what the checks below find
    // comes from the defaults alone.
    const GameRun second{GameRunSetup{}};
    EXPECT_EQ(GameManager::CurrentLevel, 0);
    // Both events are raised on purpose: a subscriber left over from the first run can only be
    // noticed when its event fires.
    GameManager::OnLevelStart();
    EventManager::OnUpgradePurchased({});
    EXPECT_EQ(heard, 0) << "the last run's subscribers are gone";
    EXPECT_EQ(RemoteManager::InterstitialTime, 100.0f);
    EXPECT_EQ(RemoteManager::MaxSizeLevelUpgradeWithRewarded, 5);
    EXPECT_EQ(AdManager::AppKey, AdManager::DefaultAppKey);
    EXPECT_FLOAT_EQ(BoosterState::GetSizeBuffRatio(), 1.0f);
    EXPECT_FALSE(UIDevControls::DevMode);
    EXPECT_FALSE(HoleController::DevShortcuts);
    EXPECT_EQ(Murn::DataManager::GameData, nullptr);
    EXPECT_EQ(Murn::DataManager::LiveStats(), HoleStats{}) << "the hole's live state went with its run";
    EXPECT_EQ(Setting::Instance, nullptr) << "the last run's tuning went with its content";
    EXPECT_EQ(second.store(), nullptr) << "no save folder, no store";
    EXPECT_TRUE(Analytics::SaveFolder.empty());
    // A lower bound, so that adding another owner of run state does not break the test.
    EXPECT_GE(eng::RunState::Count(), 15u) << "the run state registers itself beside each owner";
}

TEST(GameRun, OneRunAtATimeAndABadRemoteFileMakesNoRun) {
    {
        const GameRun run{GameRunSetup{}};
        // The refused second run must also leave Current pointing at the first. A constructor that
        // registered itself before checking would fail the next line.
        EXPECT_THROW(GameRun{GameRunSetup{}}, std::logic_error);
        EXPECT_EQ(GameRun::Current(), &run);
    }
    TempDir dir;
    WriteFile(dir.path() / "remote.json", "{ not json");
    GameRunSetup setup;
    setup.remoteConfig = dir.path() / "remote.json";
    // When a constructor throws, the object's destructor does not run, so the failed run has to
    // leave Current null by itself. The run made afterwards shows that the failure does not block
    // a new start.
    EXPECT_THROW(GameRun{setup}, VeltromSDK::RemoteConfigError);
    EXPECT_EQ(GameRun::Current(), nullptr);
    const GameRun after{GameRunSetup{}};
    EXPECT_EQ(GameRun::Current(), &after);
}

} // namespace
