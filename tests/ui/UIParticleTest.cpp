// Interface particles: images scatter around the origin, fly to the target, and are reported
// per frame; batches beyond the image limit arrive as plain waits.
#include "ui/UIParticle.h"

#include "engine/content/Template.h"
#include "engine/ui/RectTransform.h"
#include "framework/PrefabPoolSystem.h"
#include "tests/ui/UITestScene.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using nlohmann::json;
using uitest::Element;
using uitest::Rect;

// Runs UIParticle on a small canvas with an origin at (100, 800) and a target at (400, 100), and
// watches it through the pool and through its two callbacks. The fixture prepares the component on
// an inactive object and activates it last. Each test then starts a batch, steps frames and checks
// how many images are out of the pool, where they are and what was reported. The coin template's
// address identifies the pool, so the same object serves as the prefab and as the key for looking
// the pool up.
class UIParticles : public testing::Test {
protected:
    void SetUp() override {
        // From and To are anchored at the top left and have centred pivots, so their positions are
        // also their canvas positions.
        ui.Load({{"objects",
                  {{{"name", "Canvas"},
                    {"layer", "UI"},
                    {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                    {"children",
                     {Element("Fx", {{"type", "RectTransform"}, {"stretch", true}}, json::array(),
                              {Element("From", Rect({0, 0}, {0.5f, 0.5f}, {100, 800}, {10, 10})),
                               Element("To", Rect({0, 0}, {0.5f, 0.5f}, {400, 100}, {10, 10}))})}}}}}});
        eng::GameObject* host = ui.engine->CreateGameObject("Particles", &ui.Object("Canvas/Fx").transform());
        // Inactive while the fields are filled in. Activation creates the pool and needs
        // particlePrefab, so it has to come last.
        host->SetActive(false);
        particle = host->AddComponent<UIParticle>();
        particle->particlePrefab = &coin;
        particle->parent = &ui.Object("Canvas/Fx").transform();
        particle->originGameObject = &ui.Get<eng::RectTransform>("Canvas/Fx/From");
        particle->targetGameObject = &ui.Get<eng::RectTransform>("Canvas/Fx/To");
        particle->spread = 50.0f;
        particle->maxCount = 20;
        host->SetActive(true); // creates the pool
    }

    // Images out of the pool, flying.
    int Flying() const { return static_cast<int>(Murn::PrefabPoolSystem::FindPool(coin)->outOfPool.size()); }

    // Declared before coin, whose initialiser uses ui.library. Members are built in this order and
    // destroyed in reverse, so the library also outlives the template.
    uitest::UITestScene ui;
    eng::Template coin{
        "Coin", "coin.json",
        json{{"name", "Coin"},
             {"layer", "UI"},
             {"components", {{{"type", "RectTransform"}, {"sizeDelta", {20, 20}}}, {{"type", "Image"}}}}},
        ui.library};
    UIParticle* particle = nullptr;
    std::vector<std::string> log;
};

TEST_F(UIParticles, AnEmptyBatchCompletesAtOnceAndNothingElse) {
    // Takes the count, then the callback for the end, then the one for each arrival. With a count
    // of 0 the end is reported before the call returns.
    particle->CreateParticle(
        0, [this] { log.push_back("done"); }, [this] { log.push_back("one"); });
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(Flying(), 0);
    // Two seconds, longer than any flight or wait, so a late or repeated callback would show up in
    // the log.
    ui.Frames(120);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UIParticles, ABatchAboveTheLimitShowsTheLimitAndReportsEveryArrivalThenTheEnd) {
    int each = 0;
    particle->CreateParticle(
        30, [&] { log.push_back("done at " + std::to_string(each)); }, [&] { ++each; });
    // Of the 30, 20 are shown as images and the other 10 only wait, yet all 30 must be reported.
    EXPECT_EQ(Flying(), 20);
    EXPECT_EQ(Murn::PrefabPoolSystem::FindPool(coin)->inPoolCount(), 80) << "100 made in advance";
    // Scattering: every image is within the spread around the origin.
    ui.Frames(12); // 0.2 s, before the shortest scatter ends
    for (const auto& ref : Murn::PrefabPoolSystem::FindPool(coin)->outOfPool) {
        const glm::vec2 p = ref->GetComponent<eng::RectTransform>()->WorldPosition();
        // The spread holds per axis: x stays within 50 to 150 and y within 750 to 850.
        EXPECT_LE(std::abs(p.x - 100.0f), 50.0f + 1e-3f);
        EXPECT_LE(std::abs(p.y - 800.0f), 50.0f + 1e-3f);
    }
    EXPECT_EQ(each, 0);
    ui.Frames(120); // 2.2 s: every flight (at most 0.8 + 0.7 s) and every wait (at most 1 s) is over
    EXPECT_EQ(each, 30);
    // The text records the count at the moment the end was reported, so this shows that it came
    // once and after the last arrival.
    EXPECT_EQ(log, (std::vector<std::string>{"done at 30"}));
    EXPECT_EQ(Flying(), 0) << "the images went back to the pool";
    EXPECT_EQ(particle->remainingCount(), 0);
}

TEST_F(UIParticles, ArrivalsInTheSameFrameAreReportedTogetherAfterTheFrame) {
    // Equal ends leave no room for chance: both images scatter for 0.2 s and fly for 0.3 s, so
    // they land together after 0.5 s.
    particle->spreadTime = {0.2f, 0.2f};
    particle->moveTime = {0.3f, 0.3f};
    std::vector<int64_t> frames;
    particle->CreateParticle(2, nullptr, [&] { frames.push_back(ui.engine->frameCount()); });
    // A copy, taken while the images are out, because the pool's own list no longer holds them
    // once they have landed.
    const auto images = Murn::PrefabPoolSystem::FindPool(coin)->outOfPool;
    ASSERT_EQ(images.size(), 2u);
    ui.Frames(60);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], frames[1]);
    for (const auto& image : images) {
        ASSERT_TRUE(image);
        // The reference must still be valid: the image was switched off for reuse, not destroyed.
        EXPECT_FALSE(image->activeSelf()) << "back in the pool";
        EXPECT_LT(
            glm::distance(image->GetComponent<eng::RectTransform>()->WorldPosition(), glm::vec2(400, 100)),
            1e-3f)
            << "landed on the target";
    }
}

} // namespace
