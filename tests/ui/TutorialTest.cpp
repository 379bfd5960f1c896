// The tutorial highlight: the press on the highlight runs the highlighted button's own
// listeners, then the completion callback; the cut-out lets the button's area through, both to
// touches and in the picture; the cut-out zooms in onto the button and the hand points at it.
#include "ui/Tutorial.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "tests/render/RenderTestScene.h"
#include "tests/ui/UITestScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::UISystem;
using nlohmann::json;
using uitest::Element;
using uitest::Rect;

json Stretch() {
    return {{"type", "RectTransform"}, {"stretch", true}};
}

// The sliced sprite matters: it is drawn as nine quads, and the cut-out test counts on that number
// for the hole's shape.
json HudButton(const std::string& name, std::initializer_list<float> position,
               std::initializer_list<float> color) {
    return Element(name, Rect({0.5f, 0.5f}, {0.5f, 0.5f}, position, {200, 80}),
                   {{{"type", "Image"}, {"sprite", "RoundedRect"}, {"imageType", "Sliced"}, {"color", color}},
                    {{"type", "Button"}}});
}

// Canvas: a HUD with two buttons; the tutorial's overlay (dark layer, mask, hand) over it.
json Scene() {
    // The hand is drawn over the mask, at the button's centre, where the tests tap. Without
    // raycastTarget off it would catch those touches itself.
    json hand = Element("Hand", Rect({0.5f, 0.5f}, {0.2f, 0.1f}, {0, 0}, {70, 90}),
                        {{{"type", "Image"},
                          {"sprite", "Circle"},
                          {"color", {1, 0.85f, 0.7f, 1}},
                          {"raycastTarget", false}}});
    hand["active"] = false;
    // The image is fully transparent but still takes touches, so the mask's Button can receive the
    // press meant for the highlighted one. Its 10 by 10 size is only a start; the highlight
    // resizes it.
    json mask = Element(
        "Mask", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}),
        {{{"type", "Image"}, {"color", {1, 1, 1, 0}}}, {{"type", "Button"}}, {{"type", "CutoutMask"}}});
    json overlay =
        Element("Overlay", Stretch(), {{{"type", "Image"}, {"color", {0, 0, 0, 0.75f}}}}, {mask, hand});
    // Overlay and hand start inactive, so a test that finds them active knows the tutorial
    // switched them on.
    overlay["active"] = false;
    json tutorial = Element("Tutorial", Stretch(),
                            {{{"type", "Tutorial"},
                              {"tutorialPanel", "Canvas/Tutorial/Overlay"},
                              {"mask", "Canvas/Tutorial/Overlay/Mask"},
                              {"handle", "Canvas/Tutorial/Overlay/Hand"}}},
                            {overlay});
    json hud = Element("HUD", Stretch(), json::array(),
                       {HudButton("Shop", {0, 300}, {0.1f, 0.8f, 0.2f, 1}),
                        HudButton("Boost", {0, -300}, {0.9f, 0.6f, 0.1f, 1})});
    // Later children lie on top, so the tutorial must follow the HUD for its overlay to cover the
    // buttons.
    json canvas{{"name", "Canvas"},
                {"layer", "UI"},
                {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                {"children", {hud, tutorial}}};
    return {{"objects", {canvas}}};
}

// Input is a singleton shared by all tests, so it is reset on both sides: a pointer left over from
// one test must not press something in the next.
struct TutorialTest : ::testing::Test {
    uitest::UITestScene ui;
    std::vector<std::string> calls;

    void SetUp() override {
        eng::Input::Get().Reset();
        ui.Load(Scene());
        ui.Frames(1);
    }
    void TearDown() override { eng::Input::Get().Reset(); }

    Murn::Tutorial& Tutorial() { return ui.Get<Murn::Tutorial>("Canvas/Tutorial"); }
    eng::Button& HudButton(const std::string& name) { return ui.Get<eng::Button>("Canvas/HUD/" + name); }
    eng::UIRect RectOf(const std::string& path) { return ui.Get<eng::RectTransform>(path).WorldRect(); }
    // Two listeners for one button let a test check their order as well as the fact that they ran.
    void Listen(const std::string& name) {
        HudButton(name).onClick->AddListener([this, name] { calls.push_back(name + " own 1"); });
        HudButton(name).onClick->AddListener([this, name] { calls.push_back(name + " own 2"); });
    }
    // Runs no frame, so a test can look at the state right after the highlight starts, before the
    // zoom has moved.
    void Highlight(const std::string& name) {
        Tutorial().ActiveTutorialButton(&HudButton(name),
                                        [this, name] { calls.push_back(name + " complete"); });
    }
    // Press and release are queued at one point and handled within a single frame, which has to
    // count as a full click.
    void TapAt(glm::vec2 point) {
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Began, point});
        eng::Input::Get().PushPointer({0, eng::PointerPhase::Ended, point});
        ui.Frames(1);
    }
};

TEST_F(TutorialTest, ThePressRunsTheButtonsOwnListenersThenTheCompletionAndEndsTheHighlight) {
    Listen("Shop");
    Highlight("Shop");
    EXPECT_TRUE(ui.Object("Canvas/Tutorial/Overlay").activeSelf());
    // The hand is still hidden while the cut-out zooms in.
    EXPECT_FALSE(ui.Object("Canvas/Tutorial/Overlay/Hand").activeSelf());
    ui.Frames(15); // the zoom is over

    const eng::UIRect shop = RectOf("Canvas/HUD/Shop");
    // The tap goes through real input and lands on the mask above the button, yet the button's own
    // listeners have to run first.
    TapAt(shop.center());
    EXPECT_EQ(calls, (std::vector<std::string>{"Shop own 1", "Shop own 2", "Shop complete"}));
    EXPECT_FALSE(ui.Object("Canvas/Tutorial/Overlay").activeSelf());
    EXPECT_FALSE(ui.Object("Canvas/Tutorial/Overlay/Hand").activeSelf());

    // The completion stays on the button's event: a later press runs it again.
    calls.clear();
    // The overlay is gone by now, so this click concerns the button alone.
    ASSERT_TRUE(UISystem::Click("Canvas/HUD/Shop"));
    EXPECT_EQ(calls, (std::vector<std::string>{"Shop own 1", "Shop own 2", "Shop complete"}));
}

TEST_F(TutorialTest, TheCutOutZoomsOntoTheButtonAndLetsItsAreaThrough) {
    Highlight("Shop");
    const eng::UIRect shop = RectOf("Canvas/HUD/Shop");
    const glm::vec2 start = RectOf("Canvas/Tutorial/Overlay/Mask").size();
    // Measured before any frame has run, so the mask still has its starting size, a fixed multiple
    // of the button's.
    EXPECT_NEAR(start.x, shop.size().x * Murn::Tutorial::kZoomFrom, 1e-3f);
    ui.Frames(15);
    const eng::UIRect hole = RectOf("Canvas/Tutorial/Overlay/Mask");
    // Both corners are compared, which pins position and size of the hole together.
    EXPECT_NEAR(glm::distance(hole.min, shop.min), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hole.max, shop.max), 0.0f, 1e-3f);
    EXPECT_TRUE(ui.Object("Canvas/Tutorial/Overlay/Hand").activeSelf());
    EXPECT_EQ(ui.Get<eng::RectTransform>("Canvas/Tutorial/Overlay/Hand").WorldPosition(), shop.center());

    // Touches: in the hole the highlight's button is on top and the dark layer is not hit;
    // elsewhere the dark layer catches them.
    auto inHole = UISystem::RaycastAll(shop.center());
    // Asserted first because front() on an empty list is undefined.
    ASSERT_FALSE(inHole.empty());
    EXPECT_EQ(inHole.front().gameObject->name, "Mask");
    // Being on top is not enough: the dark layer must be absent from the whole list of hits at
    // this point.
    for (const auto& hit : inHole) {
        EXPECT_NE(hit.gameObject->name, "Overlay");
    }
    const glm::vec2 boost = RectOf("Canvas/HUD/Boost").center();
    EXPECT_EQ(UISystem::RaycastAll(boost).front().gameObject->name, "Overlay");
    TapAt(boost);
    // Listen is not called in this test, so only the completion could have added an entry.
    EXPECT_TRUE(calls.empty());

    // The picture: the hole's shape first, then the dark layer cut around it.
    const auto& quads = eng::UIDrawList::Current().quads;
    auto shape = std::find_if(quads.begin(), quads.end(),
                              [](const eng::UIQuad& q) { return q.mask == eng::UIMask::Shape; });
    ASSERT_NE(shape, quads.end());
    EXPECT_EQ(shape->min, shop.min);
    // The search starts at the shape and stops at the first quad of another kind, so the distance
    // between the two iterators is the number of shape quads.
    auto cut =
        std::find_if(shape, quads.end(), [](const eng::UIQuad& q) { return q.mask != eng::UIMask::Shape; });
    ASSERT_NE(cut, quads.end());
    // The first slice begins at the button's lowest corner and the last ends at its highest, so
    // together they span the whole button.
    EXPECT_EQ(std::prev(cut)->max, shop.max); // nine slices, like the button's own image
    EXPECT_EQ(cut - shape, 9);
    EXPECT_EQ(cut->mask, eng::UIMask::Cut);
    EXPECT_EQ(cut->color, glm::vec4(0, 0, 0, 0.75f));
}

TEST_F(TutorialTest, ALaterHighlightLeavesTheEarlierButtonItsListeners) {
    Listen("Shop");
    Listen("Boost");
    Highlight("Shop");
    ui.Frames(15);
    // The second highlight starts while the first is still waiting for its press.
    Highlight("Boost");
    ui.Frames(15);
    // The completion added for Shop is still on its event, next to its own listeners, even though
    // the highlight has moved on.
    ASSERT_TRUE(UISystem::Click("Canvas/HUD/Shop"));
    EXPECT_EQ(calls, (std::vector<std::string>{"Shop own 1", "Shop own 2", "Shop complete"}));
    calls.clear();
    TapAt(RectOf("Canvas/HUD/Boost").center());
    EXPECT_EQ(calls, (std::vector<std::string>{"Boost own 1", "Boost own 2", "Boost complete"}));
}

TEST_F(TutorialTest, TheDarkLayerIsDrawnAroundTheHoleOnly) {
    REQUIRE_GL();
    eng::render::Renderer renderer;
    Highlight("Shop");
    ui.Frames(15);
    const eng::render::Picture picture = rendertest::Draw(renderer, *ui.engine, &eng::UIDrawList::Current());
    rendertest::Keep(picture, "tutorial");
    const eng::UIRect shop = RectOf("Canvas/HUD/Shop");
    // 60 to the side is inside the button, whose half width is 100, and avoids the hand drawn over
    // the centre. 80 off vertically is outside it, as the half height is 40.
    const glm::ivec4 inHole = rendertest::PixelAt(picture, shop.center() + glm::vec2(60, 0));
    const glm::ivec4 beside = rendertest::PixelAt(picture, shop.center() + glm::vec2(0, 80));
    const glm::ivec4 boost = rendertest::PixelAt(picture, RectOf("Canvas/HUD/Boost").center());
    // The button's green of 0.8 is 204 out of 255, so the pixel must be undimmed.
    EXPECT_NEAR(inHole.g, 204, 4) << inHole.r << " " << inHole.g << " " << inHole.b; // the button's own green
    // The layer's alpha of 0.75 leaves a quarter: 0.9 of 255 is about 230, which drops to about
    // 57.
    EXPECT_LT(boost.r, 70) << boost.r << " " << boost.g << " " << boost.b;           // darkened orange
    EXPECT_LT(beside.r + beside.g + beside.b, 60);
}

} // namespace
