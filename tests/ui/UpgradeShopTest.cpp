// The upgrade shop on the shipped content through the real frame loop: the menu opens while the
// hole stands on the level's upgrade area and closes when it leaves, a tap pays with money and
// the upgrade is saved, each button shows the state its money and rung call for, an unaffordable
// rung is won through a rewarded advert (and a reward that arrives after the ladder ended buys
// nothing), and the hole's arrow shows exactly when money pays for a rung.
#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "core/Setting.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/UpgradeLadder.h"
#include "levels/LevelManager.h"
#include "platform/AdvertisementManager.h"
#include "services/AdManager.h"
#include "tests/gameplay/GameWorld.h"
#include "ui/Onboarding.h"
#include "ui/UIIngameMenuManager.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::UISystem;
using TavoniGames::Advertisements::AdProvider;
using TavoniGames::Advertisements::NQAdvertisementManager;
using TavoniGames::Advertisements::NQRewardedAdResult;

const std::string kPanel = "Canvas/HUD/Upgrade";

// The button objects are named after what ToString gives for the kind, so a new name on either
// side breaks the paths used throughout these tests.
std::string ButtonPath(UpgradeKind kind) {
    return kPanel + "/" + std::string(ToString(kind));
}

// A missing object counts as not shown and raises no failure. An expectation of false therefore
// says something only next to one that finds the same path shown.
bool Shown(const std::string& path) {
    const eng::GameObject* go = UISystem::Find(path);
    return go && go->activeInHierarchy();
}

std::string TextAt(const std::string& path) {
    const eng::GameObject* go = UISystem::Find(path);
    const auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

class UpgradeShop : public testing::Test {
protected:
    void SetUp() override {
        // The next line dereferences this pointer. A fatal failure in SetUp also keeps the test
        // body from running, so the tests can rely on a valid area.
        ASSERT_NE(GameplayHooks::UpgradeAreaTransform(), nullptr) << "the level has an upgrade area";
        // The position is kept as a value, so OnArea still works after a reload has replaced the
        // level's objects.
        area = GameplayHooks::UpgradeAreaTransform()->position();
        EventManager::HoleRadiusUpgradeEvent.Add(this, [this] { ++radiusEvents; });
        AdManager::ShowRewardedEvent.Add(this,
                                         [this](RewardImpressionType type) { requested.push_back(type); });
    }
    void TearDown() override {
        // The events are static and their handlers capture this fixture, so they must be gone
        // before it is destroyed.
        EventManager::HoleRadiusUpgradeEvent.Remove(this);
        AdManager::ShowRewardedEvent.Remove(this);
        // The button test changes the advert limit, which is static and would otherwise carry over
        // into the next test.
        RemoteManager::ResetDefaults();
    }

    void OnArea() {
        // Placing the hole doesn't open the menu by itself; the frames after it let the game
        // notice where the hole stands.
        world.PlaceHole(area);
        world.Frames(3);
    }
    void OffArea() {
        // Moves 15 units along z, far enough to count as having left the area.
        world.PlaceHole(area + glm::vec3(0.0f, 0.0f, 15.0f));
        world.Frames(3);
    }
    void Tap(UpgradeKind kind) {
        ASSERT_TRUE(UISystem::Tap(ButtonPath(kind)));
        // The tap goes through the input, so the purchase or the advert request happens in these
        // frames and not in the call above.
        world.Frames(2);
    }
    // The advert stand-in as `--ads` would set it at start: the world starts without adverts.
    void UseAdverts(AdProvider provider) {
        NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
        AdManager* manager = AdManager::Instance();
        // The old state is cleared before the provider is chosen, and the provider is set before
        // init. The callback is in place before the frame that reports readiness, so no result can
        // arrive without a receiver.
        ads->Reset();
        ads->SetProvider(provider);
        ads->init(AdManager::AppKey);
        ads->rewardedAdResultCallback = [manager](NQRewardedAdResult result) {
            manager->RewardedAdResultCallback(result);
        };
        world.Frames(1); // the wrapper reports that it is ready
    }

    // Both helpers return references to the live data. Writing through them raises no event, so a
    // test that changes a value has to refresh the buttons or the arrow itself. To compare later,
    // it must take a copy.
    static HoleStats& Stats() { return Murn::DataManager::LiveStats(); }
    static BigMoney& Money() { return Murn::DataManager::GameData->money; }

    // A returning player: the first visit's highlight of the shop (Onboarding) was seen before,
    // so presses land on the shop itself.
    gameplaytest::GameWorld world{true, [](eng::KeyValueStore& store) {
                                      store.SetString(Onboarding::StoreKey, R"({"upgrade":true})");
                                  }};
    glm::vec3 area{0.0f};
    int radiusEvents = 0;
    // The requested advert types in the order they came. It is filled when an advert is asked for,
    // whether or not one is then shown.
    std::vector<RewardImpressionType> requested;
};

TEST_F(UpgradeShop, OpensOnTheAreaAndATapPaysWithMoneyEqualToThePriceAndIsSaved) {
    HoleController& hole = world.Hole();
    EXPECT_FALSE(Shown(kPanel));
    const BigMoney price = UpgradeLadder::CurrentCost(UpgradeKind::Radius);
    // With a levelMinMoney of 50, the first radius rung would cost 100.
    EXPECT_EQ(price, 2.0f * LevelManager::Instance()->levelMinMoney)
        << "row 1 of the radius costs in level 1";
    // Exactly the price is the edge case: the arrow, the money face and the purchase all have to
    // accept equality, and nothing may be left over afterwards.
    Money() = price;
    // The money was written directly, so the arrow has to be told to look at it again.
    hole.MoneyShow();
    ASSERT_TRUE(GameplayHooks::IsActive(hole.upgradeIndicator.Get())) << "the arrow points to the shop";

    OnArea();
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_FALSE(GameplayHooks::IsActive(hole.upgradeIndicator.Get())) << "the arrow hides on the area";
    const std::string radius = ButtonPath(UpgradeKind::Radius);
    EXPECT_TRUE(Shown(radius + "/Money")) << "money equal to the price shows the money face";
    EXPECT_FALSE(Shown(radius + "/Rewarded"));
    EXPECT_EQ(TextAt(radius + "/Money/Price"), price.ToString());
    // The caption is the number of upgrades bought plus one: none bought reads Level 1, and the
    // purchase below turns it into Level 2.
    EXPECT_EQ(TextAt(radius + "/Level"), "Level 1");

    // Read before the tap, because the upgrade multiplies the live value. A radius of 2 with a
    // multiplier of 1.1 would become 2.2.
    const float radiusBefore = Stats().radius;
    Tap(UpgradeKind::Radius);
    EXPECT_EQ(Stats().radiusIndex, 1);
    EXPECT_EQ(Stats().radiusUpgradeCount, 1);
    EXPECT_FLOAT_EQ(Stats().radius, radiusBefore * Setting::Instance->radiusMultiplier);
    EXPECT_EQ(Money(), BigMoney());
    EXPECT_EQ(radiusEvents, 1);
    EXPECT_FLOAT_EQ(hole.holeRadius, Stats().radius) << "the event resized the hole";
    EXPECT_EQ(TextAt(radius + "/Level"), "Level 2");
    EXPECT_TRUE(requested.empty()) << "paid with money, no advert asked for";

    // The record on disk, read back as the next start would, once the store's background
    // write is through.
    ASSERT_TRUE(Murn::DataManager::Store()->Flush());
    // A second store on the same file sees what was really written, not the values the running
    // game still has in memory.
    eng::KeyValueStore reader(world.saveDir / eng::KeyValueStore::DefaultFileName);
    reader.Load();
    const Murn::DataParseResult read =
        Murn::ParseData(reader.GetString(Murn::DataManager::SaveKey), *Setting::Instance);
    ASSERT_TRUE(read.data) << read.problem;
    // Compares the whole record, so a field that the save or the parser drops shows up here once
    // its value differs from the default.
    EXPECT_EQ(read.data->currentStats, Stats());
    EXPECT_EQ(read.data->money, BigMoney());

    OffArea();
    EXPECT_FALSE(Shown(kPanel));

    std::vector<eng::MeshRenderer*> markings;
    GameplayHooks::UpgradeAreaTransform()->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(markings);
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(markings.empty());
    for (const eng::MeshRenderer* marking : markings) {
        EXPECT_TRUE(marking->isGround)
            << "the hole shows through the area's markings (ground decals in the level content)";
    }
}

TEST_F(UpgradeShop, ALevelReloadedWithTheHoleOnTheAreaComesBackWithTheMenuClosed) {
    OnArea();
    ASSERT_TRUE(Shown(kPanel));
    // A handle, not the address: the new level's hole may well be built where the old one was.
    const eng::Ref<HoleController> before(&world.Hole());
    UIIngameMenuManager::Instance()->Restart();
    ASSERT_TRUE(world.RunUntil(
        [&before] {
            const HoleController* hole = eng::Engine::Current()->FindObjectOfType<HoleController>();
            // Both halves are needed. During the reload a search may still find the old hole, so
            // the wait goes on until a hole exists and the handle to the old one has gone empty.
            return hole && !before;
        },
        2.0f));
    world.Frames(3);
    EXPECT_FALSE(Shown(kPanel));
    // This is the same level again, so the position saved in SetUp still lies on its area.
    OnArea();
    EXPECT_TRUE(Shown(kPanel)) << "the new level's area opens it again";
}

TEST_F(UpgradeShop, EachButtonShowsThePriceTheAdvertFaceADeadPriceOrMax) {
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    OnArea();
    // The last index of the cost table stands for a finished ladder: with 10 costs, index 9
    // already shows MAX.
    const int32_t last = static_cast<int32_t>(Setting::Instance->radiusUpgradeCosts.size()) - 1;
    struct Case {
        const char* name;
        // Without enough money, the advert is offered while the index is below the limit: index 1
        // with limit 5 gets it, index 2 with limit 2 and index 0 with limit 0 don't. Those two
        // keep the money face with a price that can't be pressed.
        int32_t index;
        int limit;
        int moneyVsPrice; // -1 short by one unit, 0 equal, +1 more
        bool moneyFace;
        bool live;
        bool priceText; // else "MAX"
    };
    const Case cases[] = {
        {"enough money", 0, 5, +1, true, true, true},
        {"exactly enough", 1, 5, 0, true, true, true},
        {"short, advert on offer", 1, 5, -1, false, true, true},
        {"short, advert limit reached", 2, 2, -1, true, false, true},
        {"short, limit of 0", 0, 0, -1, true, false, true},
        {"ladder's end, rich", last, 5, +1, true, false, false},
        {"ladder's end, short", last, 5, -1, true, false, false},
    };
    const std::string radius = ButtonPath(UpgradeKind::Radius);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteManager::MaxSizeLevelUpgradeWithRewarded = c.limit;
        Stats().radiusIndex = c.index;
        // Deliberately different from the index. With 6 bought and a limit of 5 the advert is
        // still offered at index 1, so the limit is measured against the index, while the caption
        // shows 6 + 1 = 7.
        Stats().radiusUpgradeCount = 6;
        const BigMoney price = UpgradeLadder::CurrentCost(UpgradeKind::Radius);
        // The sign alone picks the amount: twice the price, exactly the price, or one unit less.
        Money() = c.moneyVsPrice == 0 ? price : c.moneyVsPrice > 0 ? price + price : price - BigMoney(1, 0);
        // Index, count, limit and money were all set behind the shop's back, so the faces are
        // stale until this call.
        hud.UpdateButtons();
        EXPECT_EQ(Shown(radius + "/Money"), c.moneyFace);
        // The two faces exclude each other, so a button never shows both or neither.
        EXPECT_EQ(Shown(radius + "/Rewarded"), !c.moneyFace);
        const auto* button = UISystem::Find(radius)->GetComponent<eng::Button>();
        EXPECT_EQ(button->interactable, c.live);
        if (c.priceText) { // at the ladder's end the image keeps whatever touch flag it had
            EXPECT_EQ(UISystem::Find(radius)->GetComponent<eng::Image>()->raycastTarget, c.live);
        }
        EXPECT_EQ(TextAt(radius + "/Money/Price"), c.priceText ? price.ToString() : "MAX");
        EXPECT_EQ(TextAt(radius + "/Level"), "Level 7") << "the caption counts every upgrade ever bought";
        const int32_t before = Stats().radiusIndex;
        // A live button may really buy here and change index and money. That doesn't disturb the
        // next row, which sets its own values first.
        Tap(UpgradeKind::Radius);
        if (!c.live) {
            EXPECT_EQ(Stats().radiusIndex, before) << "a dead button does not react";
        }
    }
}

TEST_F(UpgradeShop, APressOnAMaxButtonStaysOnTheShopAndNeverSteersTheHole) {
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    OnArea();
    eng::Joystick* stick = eng::Joystick::Current();
    ASSERT_NE(stick, nullptr);
    // A drag that starts at `from` for half a second; how far the hole went.
    auto drag = [&](glm::vec2 from) {
        const glm::vec3 before = world.Hole().transform().position();
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, from});
        world.Frames(1);
        for (int i = 1; i <= 30; ++i) {
            // 30 steps of 4 units end at an offset of 120, which is where the release below
            // happens, so the finger doesn't jump at the end.
            eng::Input::Get().PushPointer(
                {0, eng::PointerPhase::Moved, from + glm::vec2(4.0f * i, -4.0f * i)});
            world.Frames(1);
        }
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Ended, from + glm::vec2(120.0f, -120.0f)});
        world.Frames(2);
        const glm::vec3 after = world.Hole().transform().position();
        // Puts the hole back so that the next drag starts from the same place with the shop open.
        // Both positions were copied before, so the measured distance is not affected.
        world.PlaceHole(area);
        world.Frames(3);
        return glm::length(after - before);
    };
    const std::string radius = ButtonPath(UpgradeKind::Radius);
    const glm::vec2 onButton =
        UISystem::Find(radius)->GetComponent<eng::RectTransform>()->WorldRect().center();

    // Without money, so that a live button would ask for an advert, and so that no rung is
    // affordable: the first-start hint for an affordable rung lays an overlay over the whole
    // screen that would block every drag by itself.
    UseAdverts(AdProvider::Instant);
    Stats().radiusIndex = static_cast<int32_t>(Setting::Instance->radiusUpgradeCosts.size()) - 1;
    Money() = BigMoney();
    hud.UpdateButtons();
    ASSERT_TRUE(Shown(kPanel));
    ASSERT_EQ(TextAt(radius + "/Money/Price"), "MAX");
    // The button is dead, but its image still catches touches. That is what keeps the press from
    // passing through to the steering.
    EXPECT_FALSE(UISystem::Find(radius)->GetComponent<eng::Button>()->interactable);
    EXPECT_TRUE(UISystem::Find(radius)->GetComponent<eng::Image>()->raycastTarget)
        << "the image keeps its touch flag";
    // The control measurement: a drag of the same shape from a free spot has to move the hole by
    // more than 1 unit. Otherwise the tiny movement expected from the button would prove nothing.
    ASSERT_GT(drag({onButton.x, 200.0f}), 1.0f) << "the same drag away from the shop steers the hole";
    const HoleStats before = Stats();
    EXPECT_LT(drag(onButton), 0.01f) << "the press stayed on the MAX button";
    EXPECT_EQ(Stats(), before) << "and won nothing";
    EXPECT_TRUE(requested.empty()) << "nor asked for an advert";
    // The stick is back at rest, so no input from the drag lingers after the release.
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
}

TEST_F(UpgradeShop, ADragFromTheLowerScreenSteersAndBuysNothingEvenWhenItEndsOnAButton) {
    // The thumb's zone, where the panel used to stand (the lower 40 % of the screen), is world
    // now: a drag that starts there steers, and a release over a shop button it passed onto buys
    // nothing, although the money would pay for the rung.
    Money() = UpgradeLadder::CurrentCost(UpgradeKind::Radius);
    OnArea();
    ASSERT_TRUE(Shown(kPanel));
    const std::string radius = ButtonPath(UpgradeKind::Radius);
    ASSERT_TRUE(Shown(radius + "/Money")) << "the button is live";
    const eng::UIRect panel = UISystem::Find(kPanel)->GetComponent<eng::RectTransform>()->WorldRect();
    const glm::vec2 onButton =
        UISystem::Find(radius)->GetComponent<eng::RectTransform>()->WorldRect().center();
    // Straight below the button at 80 % of the screen height: on a screen 1000 high, the drag
    // would start at 800.
    const glm::vec2 from{onButton.x, eng::Input::kLogicalSize.y * 0.8f};
    ASSERT_FALSE(panel.Contains(from)) << "the panel stays out of the steering zone";

    const glm::vec3 before = world.Hole().transform().position();
    const HoleStats stats = Stats();
    const BigMoney money = Money();
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, from});
    world.Frames(1);
    // Eight steps take the finger from 1/8 of the way to exactly the button's center. The drag is
    // kept short because the hole moves with it and must not leave the area, which would close the
    // menu before the release.
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        eng::Input::Get().PushPointer(
            {0, eng::PointerPhase::Moved, glm::mix(from, onButton, static_cast<float>(i) / kSteps)});
        world.Frames(1);
    }
    // If this fails, the drag carried the hole off the area or changed the button, and the checks
    // below no longer test a release over a live button.
    ASSERT_TRUE(Shown(radius + "/Money")) << "still on the area, the button still live under the finger";
    eng::Input::Get().PushPointer({0, eng::PointerPhase::Ended, onButton});
    world.Frames(2);

    // The press began in the world, so it belongs to the steering to the end, even when it is let
    // go over a control.
    EXPECT_GT(glm::length(world.Hole().transform().position() - before), 0.1f) << "the drag steered the hole";
    EXPECT_EQ(Stats(), stats) << "and bought nothing";
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(radiusEvents, 0);
    EXPECT_TRUE(requested.empty()) << "nor asked for an advert";
}

TEST_F(UpgradeShop, WithoutMoneyATapWinsTheRungThroughARewardedAdvertOfItsKind) {
    UseAdverts(AdProvider::Instant);
    OnArea();
    Money() = BigMoney();
    struct Case {
        UpgradeKind kind;
        RewardImpressionType type;
    };
    // Pairs each kind with the advert type it must ask for. The names differ for the radius, whose
    // advert type speaks of size.
    const Case cases[] = {{UpgradeKind::Speed, RewardImpressionType::rw_upgradeSpeed},
                          {UpgradeKind::Radius, RewardImpressionType::rw_upgradeSize},
                          {UpgradeKind::Capacity, RewardImpressionType::rw_upgradeCapacity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.kind)));
        // Leaves just the request made by the tap in this round.
        requested.clear();
        EXPECT_TRUE(Shown(ButtonPath(c.kind) + "/Rewarded"));
        Tap(c.kind);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(requested.size(), 1u);
        EXPECT_EQ(requested[0], c.type);
        // Starts from 0 for each kind, as the three ladders climb separately: the rung won for
        // speed must not show up in radius or capacity.
        EXPECT_EQ(UpgradeLadder::Index(c.kind, Stats()), 1);
        EXPECT_EQ(UpgradeLadder::Count(c.kind, Stats()), 1);
    }
    EXPECT_EQ(Money(), BigMoney()) << "advert rungs take no money";
}

TEST_F(UpgradeShop, NoAdvertNoRungAndALateRewardNeverClimbsPastTheLadder) {
    OnArea();
    Money() = BigMoney();
    Tap(UpgradeKind::Radius); // no adverts at all
    // The world starts without adverts, so the request goes out but no reward comes back, and the
    // rung is not given.
    EXPECT_EQ(Stats().radiusIndex, 0);
    EXPECT_EQ(requested.size(), 1u) << "the request is still reported";
    EXPECT_TRUE(Shown(ButtonPath(UpgradeKind::Radius) + "/Rewarded")) << "and the button can be tapped again";

    // A test advert stays open while the player finishes the ladder with money meanwhile.
    UseAdverts(AdProvider::Test);
    Tap(UpgradeKind::Radius);
    // The test provider leaves the advert open until Finish is called. That gap is what lets the
    // ladder end before the reward arrives.
    ASSERT_EQ(NQAdvertisementManager::Instance()->openAd(), TavoniGames::Advertisements::OpenAd::Rewarded);
    Money() = BigMoney(999, 9);
    UIIngameMenuManager& hud = *UIIngameMenuManager::Instance();
    // The loop stops only at the ladder's end, so the money above has to cover every remaining
    // rung; if a purchase failed, it would never finish. The shop is called directly while the
    // advert is still open.
    while (!UpgradeLadder::CurrentIsMax(UpgradeKind::Radius)) {
        hud.BuyUpgrade(UpgradeKind::Radius);
    }
    // A copy, since the reward is delivered after this point and the comparison needs the state
    // before it.
    const HoleStats finished = Stats();
    ASSERT_TRUE(NQAdvertisementManager::Instance()->Finish());
    // The reward is worked off in this frame. The purchase has to check the ladder again at that
    // moment, because the state at the time of the tap is out of date.
    world.Frames(1);
    EXPECT_EQ(Stats(), finished) << "the reward found the ladder ended and bought nothing";
    EXPECT_EQ(TextAt(ButtonPath(UpgradeKind::Radius) + "/Money/Price"), "MAX");
}

TEST_F(UpgradeShop, TheArrowShowsExactlyWhenMoneyPaysForARung) {
    HoleController& hole = world.Hole();
    struct Case {
        const char* name;
        int32_t level;
        int32_t index; // of all three kinds
        int moneyVsCheapest;
        bool arrow;
    };
    // One index is used for all three kinds, so the last row of the table below relies on the
    // speed and capacity ladders being no longer than the radius ladder.
    const int32_t last = static_cast<int32_t>(Setting::Instance->radiusUpgradeCosts.size()) - 1;
    const Case cases[] = {
        {"level 1, exactly the cheapest price", 1, 0, 0, true}, {"level 1, one unit short", 1, 0, -1, false},
        {"level 2 charges the rung's own row", 2, 1, 0, true},  {"level 2, one unit short", 2, 1, -1, false},
        {"every ladder at its end", 2, last, +1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::CurrentLevel = c.level;
        Stats().radiusIndex = Stats().speedIndex = Stats().capacityIndex = c.index;
        BigMoney cheapest = UpgradeLadder::CurrentCost(UpgradeKind::Radius);
        // The arrow needs one payable rung, so the edge lies at the lowest of the three prices.
        // One unit below that, nothing can be bought.
        for (const UpgradeKind kind : UpgradeLadder::kAll) {
            cheapest = std::min(cheapest, UpgradeLadder::CurrentCost(kind));
        }
        // Zero gives the lowest price itself, a negative value one unit less, and a positive value
        // is a factor: 1000 times the price still shows no arrow when no rung is left.
        Money() = c.moneyVsCheapest == 0  ? cheapest
                  : c.moneyVsCheapest < 0 ? cheapest - BigMoney(1, 0)
                                          : static_cast<float>(c.moneyVsCheapest) * cheapest;
        // Switched off before each row, so that an arrow left over from the row before can't pass
        // for one that MoneyShow put up.
        GameplayHooks::Deactivate(hole.upgradeIndicator.Get());
        hole.MoneyShow();
        EXPECT_EQ(GameplayHooks::IsActive(hole.upgradeIndicator.Get()), c.arrow);
        // The arrow and the shop must agree: an arrow that leads to a shop where nothing can be
        // paid would mislead the player, and a missing one would hide a possible purchase.
        EXPECT_EQ(UpgradeLadder::CurrentAnyPayable(), c.arrow) << "the shop would take the money";
    }
}

} // namespace
