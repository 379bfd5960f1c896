// Layout of the interface tree: anchors, pivots, scale, safe areas, the letterbox mapping at
// several window sizes, and the draw list built from it.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "tests/ui/UITestScene.h"

#include <gtest/gtest.h>

namespace {

using eng::RectTransform;
using eng::UIRect;
using eng::UIScreen;
using nlohmann::json;
using uitest::Element;
using uitest::Rect;

// Loads small trees, asks for their rectangles and compares them with numbers worked out by hand,
// to within a thousandth of a pixel. Rectangles are in canvas space, 540 wide and 960 high with y
// growing downwards, whatever the window size. The window tests change the size and safe area held
// by UIScreen and read the same elements again, without reloading. The drawing test reads the
// quads built from such a tree, in which position stands for drawing order. The text test needs no
// scene and measures strings directly.
void ExpectRect(const UIRect& r, float x0, float y0, float x1, float y1, const std::string& what) {
    EXPECT_NEAR(r.min.x, x0, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, y0, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, x1, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, y1, 1e-3f) << what;
}

// Wraps the children in a single canvas without any size of its own, so the tests' numbers follow
// from the fixed 540x960 area.
json Canvas(json children) {
    return {{"objects",
             {{{"name", "Canvas"},
               {"layer", "UI"},
               {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
               {"children", std::move(children)}}}}};
}

class UILayout : public testing::Test {
protected:
    uitest::UITestScene ui;
};

TEST_F(UILayout, AnchorsPivotsSizesAndScaleGiveTheRectangles) {
    // Rect takes anchor, pivot, position and size. BottomRight is anchored at (540, 960) and moved
    // by (-10, -10); with its pivot in its own lower right corner it ends at (530, 950) and starts
    // at (430, 900).
    ui.Load(Canvas({
        Element("TopLeft", Rect({0, 0}, {0, 0}, {20, 30}, {80, 40})),
        Element("BottomRight", Rect({1, 1}, {1, 1}, {-10, -10}, {100, 50})),
        Element("Centre", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}), json::array(),
                {Element("Child", Rect({0, 0}, {0, 0}, {10, 10}, {20, 20}))}),
        Element("Stretch", {{"type", "RectTransform"}, {"stretch", true}, {"sizeDelta", {-40, -100}}},
                json::array(),
                {Element("TopBar", {{"type", "RectTransform"},
                                    {"anchorMin", {0, 0}},
                                    {"anchorMax", {1, 0}},
                                    {"pivot", {0.5, 0}},
                                    {"sizeDelta", {0, 60}}})}),
        // Scaled 2x about its pivot (its centre); the child scales with it.
        {{"name", "Scaled"},
         {"layer", "UI"},
         {"scale", {2, 2, 1}},
         {"components", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {100, 50})}},
         {"children", {Element("Inner", Rect({1, 1}, {1, 1}, {0, 0}, {10, 10}))}}},
    }));
    struct Case {
        const char* path;
        float x0, y0, x1, y1;
    };
    // Stretch takes the canvas size plus its sizeDelta, 540 - 40 by 960 - 100, so 500x860 about
    // the centre: x 20 to 520, y 50 to 910. Scaled has its pivot at (270, 680) and doubles to
    // 200x100, giving 170 to 370 by 630 to 730. Inner's 10 pixels become 20 in that corner.
    for (const Case& c :
         {Case{"Canvas/TopLeft", 20, 30, 100, 70}, Case{"Canvas/BottomRight", 430, 900, 530, 950},
          Case{"Canvas/Centre", 170, 430, 370, 530}, Case{"Canvas/Centre/Child", 180, 440, 200, 460},
          Case{"Canvas/Stretch", 20, 50, 520, 910}, Case{"Canvas/Stretch/TopBar", 20, 50, 520, 110},
          Case{"Canvas/Scaled", 170, 630, 370, 730}, Case{"Canvas/Scaled/Inner", 350, 710, 370, 730}}) {
        ExpectRect(ui.Get<RectTransform>(c.path).WorldRect(), c.x0, c.y0, c.x1, c.y1, c.path);
    }
    // Placing by canvas position inverts the layout, under a scaled parent too.
    auto& inner = ui.Get<RectTransform>("Canvas/Scaled/Inner");
    // Moves the pivot, which for Inner is its lower right corner, from (370, 730) to (300, 700).
    // The offset is stored in the parent's units, so it has to be divided by the parent's scale of
    // 2.
    inner.SetWorldPosition({300, 700});
    EXPECT_NEAR(inner.WorldPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(inner.WorldPosition().y, 700.0f, 1e-3f);
    EXPECT_NEAR(inner.anchoredPosition.x, -35.0f, 1e-3f); // (300 - 370) / 2
}

TEST_F(UILayout, CanvasKeepsItsLayoutAndLetterboxesIntoAnyWindow) {
    ui.Load(
        Canvas({Element("Corner", Rect({1, 0}, {1, 0}, {0, 0}, {100, 100})),
                Element("Safe", {{"type", "RectTransform"}, {"stretch", true}}, {{{"type", "SafeArea"}}})}));
    // The expected scale and the left and top bars, both in window pixels.
    struct Case {
        float w, h;
        float scale, vx, vy;
    };
    // The scale is the smaller of w / 540 and h / 960. For 1920x1080 that is 1080 / 960 = 1.125;
    // the canvas is then 607.5 pixels wide and leaves (1920 - 607.5) / 2 = 656.25 on each side. In
    // 600x1200 the width decides, and the bars are above and below.
    for (const Case& c :
         {Case{540, 960, 1.0f, 0, 0}, Case{1080, 1920, 2.0f, 0, 0}, Case{1920, 1080, 1.125f, 656.25f, 0},
          Case{600, 1200, 600.0f / 540.0f, 0, (1200.0f - 960.0f * 600.0f / 540.0f) / 2}}) {
        const std::string what = std::to_string(int(c.w)) + "x" + std::to_string(int(c.h));
        UIScreen::SetWindowSize({c.w, c.h});
        EXPECT_NEAR(UIScreen::Scale(), c.scale, 1e-4f) << what;
        // Holds left, top, width and height in window pixels.
        const glm::vec4 v = UIScreen::Viewport();
        EXPECT_NEAR(v.x, c.vx, 1e-2f) << what;
        EXPECT_NEAR(v.y, c.vy, 1e-2f) << what;
        EXPECT_NEAR(v.z, 540 * c.scale, 1e-2f) << what;
        EXPECT_NEAR(v.w, 960 * c.scale, 1e-2f) << what;
        // The canvas is always 540x960: elements keep their logical rectangles.
        ExpectRect(ui.Get<RectTransform>("Canvas/Corner").WorldRect(), 440, 0, 540, 100, what);
        ExpectRect(ui.Get<RectTransform>("Canvas/Safe").WorldRect(), 0, 0, 540, 960, what);
        // There and back must give the same point in every window, bars included; touches and
        // drawing would disagree otherwise.
        const glm::vec2 p = UIScreen::WindowToCanvas(UIScreen::CanvasToWindow({123, 456}));
        EXPECT_NEAR(p.x, 123, 1e-3f) << what;
        EXPECT_NEAR(p.y, 456, 1e-3f) << what;
        const eng::UIDrawList& list = eng::UIDrawList::Current();
        // Compared exactly, since the list should carry the very viewport UIScreen reports after
        // the resize and not one from an earlier size.
        EXPECT_EQ(list.viewport, v) << what;
        EXPECT_EQ(list.screenSize, glm::vec2(c.w, c.h)) << what;
    }
    // A notch of 96 physical pixels at the top of a 1080x1920 window is 48 canvas pixels.
    UIScreen::SetWindowSize({1080, 1920});
    // Given as left, top, width and height: 96 + 1824 reaches the bottom edge at 1920, so only the
    // top moves in.
    UIScreen::SetSafeArea({0, 96, 1080, 1824});
    ExpectRect(ui.Get<RectTransform>("Canvas/Safe").WorldRect(), 0, 48, 540, 960, "safe area");
    // In a landscape window the safe area is clipped to the canvas.
    UIScreen::SetWindowSize({1920, 1080});
    UIScreen::SetSafeArea({0, 0, 1000, 1080});
    // The area ends at window x 1000, which is 343.75 pixels into the canvas, or about 305.6
    // canvas pixels at scale 1.125. Its left edge lies in the bar and is clipped to 0.
    ExpectRect(ui.Get<RectTransform>("Canvas/Safe").WorldRect(), 0, 0, (1000 - 656.25f) / 1.125f, 960,
               "clipped safe area");
}

TEST_F(UILayout, DrawListFollowsTreeOrderWithGroupAlphaLooksAndGlyphs) {
    ui.Load(Canvas({
        Element("Back", {{"type", "RectTransform"}, {"stretch", true}},
                {{{"type", "Image"}, {"color", {0, 0, 1, 1}}}}),
        Element(
            "Faded", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}),
            {{{"type", "CanvasGroup"}, {"alpha", 0.5}}},
            {Element("Box", {{"type", "RectTransform"}, {"stretch", true}},
                     {{{"type", "Image"},
                       {"color", {1, 0, 0, 0.8}},
                       {"sprite", "RoundedRect"},
                       {"imageType", "Sliced"}}}),
             Element("Label", {{"type", "RectTransform"}, {"stretch", true}},
                     {{{"type", "Text"}, {"text", "Hi"}, {"fontSize", 40}, {"alignment", "MiddleCenter"}}})}),
        Element("Hidden", Rect({0, 0}, {0, 0}, {0, 0}, {10, 10}), {{{"type", "Image"}}}),
    }));
    ui.Object("Canvas/Hidden").SetActive(false);
    const auto& quads = eng::UIDrawList::Current().quads;
    // Guards the fixed indices used below: quad 0 is Back, 1 to 9 are Box's slices, and 10 onwards
    // are the glyphs.
    ASSERT_GE(quads.size(), 1u + 9u + 2u); // background, nine slices, two glyphs
    EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(quads[0].min, glm::vec2(0, 0));
    EXPECT_EQ(quads[0].max, glm::vec2(540, 960));
    for (int i = 1; i <= 9; ++i) {
        EXPECT_NEAR(quads[static_cast<std::size_t>(i)].color.a, 0.4f, 1e-6f); // 0.8 x the group's 0.5
        // Texture 1 is the font atlas, as the glyph check below shows, so a slice must use a
        // higher number.
        EXPECT_GE(quads[static_cast<std::size_t>(i)].texture, 2);
    }
    const UIRect box = ui.Get<RectTransform>("Canvas/Faded").WorldRect();
    // Starts inverted, so that the first glyph sets both edges.
    float left = 1e9f, right = -1e9f;
    for (std::size_t i = 10; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].texture, 1) << "glyphs come from the font atlas";
        EXPECT_TRUE(box.Contains(quads[i].min) && box.Contains(quads[i].max));
        left = std::min(left, quads[i].min.x);
        right = std::max(right, quads[i].max.x);
    }
    // Compares the middle of the glyph quads with the box centre at x 270. The four pixels allow
    // for glyph quads that do not fill the line's width evenly.
    EXPECT_NEAR((left + right) / 2, box.center().x, 4.0f) << "centred text";
    // 1 + 9 + 2; a quad from Hidden would be the thirteenth.
    EXPECT_EQ(quads.size(), 12u) << "the inactive image draws nothing";
}

TEST(UITextLayout, WrapsAtSpacesAndShrinksToFit) {
    eng::TextStyle style;
    style.fontSize = 30;
    const glm::vec2 one = eng::TextLayout::Measure("hello world", style, 1000);
    // At 0.7 of the one-line width the whole text no longer fits but either word does, so it
    // breaks once, at the space.
    const glm::vec2 two = eng::TextLayout::Measure("hello world", style, one.x * 0.7f);
    EXPECT_GT(one.x, 0.0f);
    // Asks for 1.8 times the height and not exactly 2, leaving room for how line spacing is
    // counted.
    EXPECT_GT(two.y, one.y * 1.8f) << "two lines";
    EXPECT_LT(two.x, one.x * 0.7f);
    style.wrap = false;
    // Measure must report the true width, not cut it to the limit of 10. The width equals the
    // first measurement, where 1000 left room for one line.
    EXPECT_EQ(eng::TextLayout::Measure("hello world", style, 10).x, one.x)
        << "no wrapping: the line overflows";
    // The box is half as wide as "hello world" at size 30, which is too narrow for this text at
    // that size. The last argument is the smallest size the search may return.
    const float fitted = eng::TextLayout::FitFontSize("1.23M", style, {one.x * 0.5f, 100}, 8);
    EXPECT_LT(fitted, 30.0f);
    EXPECT_GE(fitted, 8.0f);
    style.fontSize = fitted;
    // Measures again at the size found, with a limit too large to matter, so the result is the
    // text's own width. The 0.01 covers rounding.
    EXPECT_LE(eng::TextLayout::Measure("1.23M", style, 1e9f).x, one.x * 0.5f + 0.01f);
}

} // namespace
