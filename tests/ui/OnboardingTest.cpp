// The first-start hints on the shipped content: the drag hand shows on a fresh store until the
// hole has moved, and never again once the store says it was seen, whatever the saved record
// holds; the first affordable upgrade is highlighted once; the flags are read leniently.
#include "ui/Onboarding.h"

#include "core/Data.h"
#include "core/GameManager.h"
#include "engine/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/Tutorial.h"
#include "ui/UIIngameMenuManager.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using eng::UISystem;

bool Shown(const std::string& path) {
    const eng::GameObject* go = UISystem::Find(path);
    return go && go->activeInHierarchy();
}

TEST(OnboardingFlags, AreReadLenientlyAndWrittenWhole) {
    struct Case {
        const char* text;
        bool drag, upgrade, booster;
    };
    for (const Case& c : {Case{"{}", false, false, false}, Case{"", false, false, false},
                          Case{"not json", false, false, false}, Case{"[true]", false, false, false},
                          Case{R"({"drag":true,"upgrade":1,"booster":"yes"})", true, false, false},
                          Case{R"({"drag":true,"upgrade":true,"booster":true})", true, true, true}}) {
        const OnboardingFlags f = OnboardingFlags::Parse(c.text);
        EXPECT_EQ(f.drag, c.drag) << c.text;
        EXPECT_EQ(f.upgrade, c.upgrade) << c.text;
        EXPECT_EQ(f.booster, c.booster) << c.text;
        const OnboardingFlags again = OnboardingFlags::Parse(f.Serialize());
        EXPECT_EQ(again.drag, f.drag);
        EXPECT_EQ(again.upgrade, f.upgrade);
        EXPECT_EQ(again.booster, f.booster);
    }
}

void Start(gameplaytest::GameWorld& world) {
    GameManager::OnLevelStart();
    world.Frames(2);
}

TEST(Onboarding, TheDragHandShowsOnceOnAFreshStoreAndNeverAfterARestart) {
    std::string flags, record;
    {
        gameplaytest::GameWorld world{false};
        Start(world);
        ASSERT_TRUE(Shown("Canvas/DragHint"));
        const glm::vec3 at = world.Hole().transform().position();
        world.PlaceHole(at + glm::vec3(1.0f, 0.0f, 0.0f));
        world.Frames(2);
        EXPECT_TRUE(Shown("Canvas/DragHint")) << "a short way is not enough";
        world.PlaceHole(at + glm::vec3(4.0f, 0.0f, 0.0f));
        world.Frames(2);
        EXPECT_FALSE(Shown("Canvas/DragHint"));
        Murn::DataManager::Save();
        flags = world.store->GetString(Onboarding::StoreKey);
        record = world.store->GetString(Murn::DataManager::SaveKey);
        EXPECT_TRUE(OnboardingFlags::Parse(flags).drag);
        EXPECT_EQ(record.find("drag"), std::string::npos) << "the saved record keeps its shape";
    }
    {
        // A restart with the flags but a fresh record (the record lost, say): still seen.
        gameplaytest::GameWorld world{
            false, [&](eng::KeyValueStore& s) { s.SetString(Onboarding::StoreKey, flags); }};
        Start(world);
        EXPECT_FALSE(Shown("Canvas/DragHint"));
    }
    {
        // The record without the flags: the hint is the store's business, not the record's.
        gameplaytest::GameWorld world{
            false, [&](eng::KeyValueStore& s) { s.SetString(Murn::DataManager::SaveKey, record); }};
        Start(world);
        EXPECT_TRUE(Shown("Canvas/DragHint"));
    }
}

TEST(Onboarding, TheFirstAffordableUpgradeIsHighlightedOnce) {
    gameplaytest::GameWorld world;
    Murn::DataManager::GameData->money = BigMoney(500, 0);
    ASSERT_NE(GameplayHooks::UpgradeAreaTransform(), nullptr);
    const glm::vec3 area = GameplayHooks::UpgradeAreaTransform()->position();
    world.PlaceHole(area);
    world.Frames(3);
    ASSERT_TRUE(Shown("Canvas/Tutorial/Overlay")) << "the highlight points at the affordable button";
    const int before = Murn::DataManager::GameData->currentStats.radiusUpgradeCount;
    // While the cut-out zooms in it covers the whole screen: a thumb coming down on the
    // darkened world then buys nothing.
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, {270.0f, 800.0f}});
    world.Frames(1);
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Ended, {270.0f, 800.0f}});
    world.Frames(1);
    EXPECT_EQ(Murn::DataManager::GameData->currentStats.radiusUpgradeCount, before)
        << "a press during the zoom";
    world.Seconds(Murn::Tutorial::kZoomSeconds);
    ASSERT_TRUE(UISystem::Tap("Canvas/HUD/Upgrade/Radius"));
    world.Frames(2);
    EXPECT_FALSE(Shown("Canvas/Tutorial/Overlay"));
    EXPECT_EQ(Murn::DataManager::GameData->currentStats.radiusUpgradeCount, before + 1)
        << "the press bought it";

    world.PlaceHole(area + glm::vec3(0.0f, 0.0f, 15.0f));
    world.Frames(3);
    world.PlaceHole(area);
    world.Frames(3);
    EXPECT_FALSE(Shown("Canvas/Tutorial/Overlay")) << "once";
}

TEST(Onboarding, TheBoosterHandShowsTheFirstTimeTheButtonsComeUpAndOnlyThen) {
    gameplaytest::GameWorld world;
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    EXPECT_FALSE(Shown("Canvas/BoosterHint"));
    hud.OpenButtons();
    world.Frames(2);
    ASSERT_TRUE(Shown("Canvas/BoosterHint"));
    world.Seconds(Onboarding::kBoosterHintTime + 0.2f);
    EXPECT_FALSE(Shown("Canvas/BoosterHint")) << "for a moment";
    EXPECT_TRUE(OnboardingFlags::Parse(world.store->GetString(Onboarding::StoreKey)).booster);
    hud.CloseButtons();
    hud.OpenButtons();
    world.Frames(2);
    EXPECT_FALSE(Shown("Canvas/BoosterHint")) << "once";
}

TEST(Onboarding, TheUpgradeHighlightGoesWhenTheHoleRollsOffTheArea) {
    // A held thumb keeps steering under the highlight; once the shop closes, a highlight left
    // over its vanished button would only darken the screen until a press bought the rung.
    gameplaytest::GameWorld world;
    Murn::DataManager::GameData->money = BigMoney(500, 0);
    const glm::vec3 area = GameplayHooks::UpgradeAreaTransform()->position();
    world.PlaceHole(area);
    world.Seconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/Tutorial/Overlay"));
    world.PlaceHole(area + glm::vec3(0.0f, 0.0f, 15.0f));
    world.Frames(3);
    ASSERT_FALSE(Shown("Canvas/HUD/Upgrade"));
    EXPECT_FALSE(Shown("Canvas/Tutorial/Overlay"));
    EXPECT_FALSE(Shown("Canvas/Tutorial/Overlay/Hand"));
    const int before = Murn::DataManager::GameData->currentStats.radiusUpgradeCount;
    world.PlaceHole(area);
    world.Frames(3);
    EXPECT_FALSE(Shown("Canvas/Tutorial/Overlay")) << "shown once, as the store says";
    EXPECT_EQ(Murn::DataManager::GameData->currentStats.radiusUpgradeCount, before);
    EXPECT_TRUE(OnboardingFlags::Parse(world.store->GetString(Onboarding::StoreKey)).upgrade);
}

} // namespace
