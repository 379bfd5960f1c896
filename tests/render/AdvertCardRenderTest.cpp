// The test advert's card as the window draws it, on the shipped content: while the advert is
// open the game is paused, yet every frame is drawn anew, with the card, its kind and a
// countdown that moves on; the picture never stands frozen on the last frame of play.
#include "engine/Engine.h"
#include "engine/ui/UIDrawList.h"
#include "platform/AdvertisementManager.h"
#include "services/AdManager.h"
#include "services/PauseManager.h"
#include "tests/gameplay/GameWorld.h"
#include "tests/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace {

using TavoniGames::Advertisements::AdProvider;
using TavoniGames::Advertisements::NQAdvertisementManager;
using TavoniGames::Advertisements::NQRewardedAdResult;

// Pixels of the rectangle [x0, x1) x [y0, y1) that differ between two pictures by more than a
// few levels in some channel.
int Differing(const eng::render::Picture& a, const eng::render::Picture& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::ivec4 d = glm::abs(rendertest::PixelAt(a, {x, y}) - rendertest::PixelAt(b, {x, y}));
            count += (d.r > 8 || d.g > 8 || d.b > 8) ? 1 : 0;
        }
    }
    return count;
}

// Bright pixels (text) in a rectangle.
int Bright(const eng::render::Picture& p, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::ivec4 c = rendertest::PixelAt(p, {x, y});
            count += (c.r + c.g + c.b > 450) ? 1 : 0;
        }
    }
    return count;
}

struct AdvertCardRender : ::testing::Test {
    void TearDown() override { NQAdvertisementManager::Instance()->Reset(); }
};

TEST_F(AdvertCardRender, AnOpenAdvertIsDrawnEveryFrameWithItsCardAndARunningCountdown) {
    REQUIRE_GL();
    gameplaytest::GameWorld world;
    NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    AdManager* manager = AdManager::Instance();
    ads->Reset();
    ads->SetProvider(AdProvider::Test);
    ads->init(AdManager::AppKey);
    ads->rewardedAdResultCallback = [manager](NQRewardedAdResult result) {
        manager->RewardedAdResultCallback(result);
    };
    // The reset above dropped the pause manager's handlers, which it gave the wrapper when the
    // game scene loaded: it hands them over again, as at a start with test adverts.
    PauseManager* pause = world.engine.FindObjectOfType<PauseManager>();
    ASSERT_NE(pause, nullptr);
    pause->OnCreate();
    world.Frames(2);
    eng::render::Renderer renderer;
    const auto draw = [&] { return rendertest::Draw(renderer, world.engine, &eng::UIDrawList::Current()); };
    const eng::render::Picture playing = draw();

    AdManager::Instance()->ShowRewarded([] {}, nullptr, RewardImpressionType::rw_sizeBuff);
    world.Frames(2);
    ASSERT_EQ(world.engine.timeScale, 0.0f) << "the game is paused under the advert";
    const eng::render::Picture open = draw();
    rendertest::Keep(open, "advert-card");

    // The card (440 x 320, centred) in its colour beside the texts, the backdrop dark round it.
    const glm::ivec4 card = rendertest::PixelAt(open, {70, 480});
    EXPECT_NEAR(card.r, 31, 4);
    EXPECT_NEAR(card.g, 36, 4);
    EXPECT_NEAR(card.b, 56, 4);
    const glm::ivec4 backdrop = rendertest::PixelAt(open, {270, 150});
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 90) << "the game darkened behind the card";
    EXPECT_GT(Differing(playing, open, 0, 0, 540, 960), 540 * 960 / 2) << "the card covers what was played";
    // Its texts: the title, the kind and the countdown are drawn.
    EXPECT_GT(Bright(open, 60, 370, 480, 410), 300) << "\"Test advert\"";
    EXPECT_GT(Bright(open, 60, 520, 480, 560), 150) << "the countdown";

    // Two seconds on, still paused: a new frame, the countdown has moved, the title has not.
    world.Seconds(2.0f);
    ASSERT_EQ(world.engine.timeScale, 0.0f);
    const eng::render::Picture later = draw();
    rendertest::Keep(later, "advert-card-later");
    EXPECT_GT(Differing(open, later, 60, 520, 480, 560), 40) << "\"Reward in 5\" became \"Reward in 3\"";
    EXPECT_EQ(Differing(open, later, 60, 370, 480, 410), 0) << "the rest of the card stands";
}

} // namespace
