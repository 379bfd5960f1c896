// Hit tests on overlapping elements, touches on controls, clicks by path and the calls that
// content binds to buttons.
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIActions.h"
#include "engine/ui/UISystem.h"
#include "framework/Extension.h"
#include "tests/ui/UITestScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::Input;
using eng::PointerPhase;
using eng::UISystem;
using nlohmann::json;
using uitest::Element;
using uitest::Rect;

// Drives the interface with synthetic touches and with clicks by path, then compares what happened
// with expected strings. The global log is the shared state: ClickSpy methods and code listeners
// append to it, the fixture empties it before each test, and tests clear it again between steps.
// The fixture registers ClickSpy and its two calls once, then loads the same scene for each test.
// Clicks by path take effect at once, while pushed touches are handled only when a frame runs, so
// those tests push, run a frame and then look at the log.
std::vector<std::string> g_calls;

// Records the calls content binds to it, with the object it sits on.
class ClickSpy : public eng::Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "ClickSpy"; }
    void Record(const std::string& what) { g_calls.push_back(gameObject()->name + ":" + what); }
    // Logs the number as text, so the argument 7 on Counter arrives as "Panel:7" when the spy on
    // Panel takes the call.
    void Count(int32_t n) { g_calls.push_back(gameObject()->name + ":" + std::to_string(n)); }
};

// Pairs the Button with an Image on the same object. The Image is what hit tests find and what the
// button tints for its pressed and disabled looks. Without onClick the button has an empty call
// list.
json Button(const std::string& name, json rect, json onClick = json::array(), json children = json::array()) {
    return Element(name, std::move(rect),
                   {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", std::move(onClick)}}},
                   std::move(children));
}

json Stretch() {
    return {{"type", "RectTransform"}, {"stretch", true}};
}

// Canvas/Panel (a ClickSpy) holds the buttons; Canvas/Other is a second ClickSpy elsewhere.
json Scene() {
    // On the 540x960 canvas Ok covers x 170 to 370 and y 440 to 520, and Label covers 120 to 420
    // by 330 to 630, so it lies over Ok. Counter covers 220 to 320 by 100 to 150, Locked the 100
    // pixel square at the bottom left, and Cover the one at the top right. The tests' touch points
    // depend on these numbers.
    return {{"objects",
             {{{"name", "Canvas"},
               {"layer", "UI"},
               {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
               {"children",
                {Element("Back", Stretch(), {{{"type", "Image"}}}),
                 Element("Panel", Stretch(), {{{"type", "ClickSpy"}}},
                         {Button("Ok", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}),
                                 {{{"call", "ClickSpy.Record"}, {"argument", "first"}},
                                  {{"call", "ClickSpy.Record"}, {"argument", "second"}}}),
                          Button("Counter", Rect({0.5f, 0}, {0.5f, 0}, {0, 100}, {100, 50}),
                                 {{{"call", "ClickSpy.Count"}, {"argument", 7}}}),
                          Element("Label", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}),
                                  {{{"type", "Text"}, {"text", "over"}}}),
                          Element("Locked", Rect({0, 1}, {0, 1}, {0, 0}, {100, 100}),
                                  {{{"type", "CanvasGroup"}, {"interactable", false}}},
                                  {Button("Inner", Stretch(),
                                          {{{"call", "ClickSpy.Record"}, {"argument", "locked"}}})})}),
                 Element("Other", Rect({0, 0}, {0, 0}, {0, 0}, {10, 10}), {{{"type", "ClickSpy"}}}),
                 Element("Cover", Rect({1, 0}, {1, 0}, {0, 0}, {100, 100}),
                         {{{"type", "Image"}, {"raycastTarget", false}}},
                         {Element("Ghost", Stretch(), {{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}},
                                  {Element("Pane", Stretch(), {{{"type", "Image"}}})})})}}}}}};
}

class UIInteraction : public testing::Test {
protected:
    // Runs once, before the first SetUp, because the scene loaded there already names ClickSpy and
    // its calls.
    static void SetUpTestSuite() {
        uitest::UITestScene warmup; // registers the game's components first
        eng::ComponentRegistry::Default().RegisterComponent<ClickSpy>("ClickSpy");
        // The method's parameter decides which argument content must give: a string for Record, a
        // whole number for Count. ContentCallsAreCheckedWhenRead relies on that difference.
        eng::UIActions::Default().Register<ClickSpy>("ClickSpy.Record", &ClickSpy::Record);
        eng::UIActions::Default().Register<ClickSpy>("ClickSpy.Count", &ClickSpy::Count);
    }
    void SetUp() override {
        // The log is a global and outlives the fixture, so entries from the previous test would
        // otherwise still be in it.
        g_calls.clear();
        ui.Load(Scene());
    }
    // Queues press and release together without running a frame. Nothing reacts until the caller
    // runs one, and that frame then sees both.
    static void Tap(glm::vec2 p) {
        Input::Get().PushPointer({0, PointerPhase::Began, p});
        Input::Get().PushPointer({0, PointerPhase::Ended, p});
    }
    uitest::UITestScene ui;
};

TEST_F(UIInteraction, HitsAreTopmostFirstAndSkipNonTargetsAndNonBlockingGroups) {
    // The point is the centre of Ok. Label and Panel cover it too, but Panel has no graphic, so
    // two hits are left.
    const auto hits = UISystem::RaycastAll({270, 480});
    // Names are kept in the order of the hits, so the comparison checks the order from top to
    // bottom as well as the set.
    std::vector<std::string> names;
    for (const auto& h : hits) {
        names.push_back(h.gameObject->name);
    }
    // The label above the button is no raycast target.
    EXPECT_EQ(names, (std::vector<std::string>{"Ok", "Back"}));
    // The pane sits in a group that lets touches through; its parent's image is no target.
    const auto corner = UISystem::RaycastAll({500, 20});
    // (500, 20) lies inside Cover, which spans x 440 to 540 and y 0 to 100, so Cover, Ghost and
    // Pane all contain it. The assertion also guards the index on the next line.
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0].gameObject->name, "Back");

    EXPECT_TRUE(UISystem::IsPointOverUI({270, 480}));
    // The framework's pointer test is this hit test at the pointer.
    Input::Get().PushPointer({0, PointerPhase::Began, {270, 480}});
    // No frame runs between the push and this check, so the pointer position must count as soon as
    // it is pushed.
    EXPECT_TRUE(Murn::Extension::IsPointerOverUIElement());
    // Back is the only graphic under (5, 5). Other covers that point as well but carries just a
    // ClickSpy, so moving Back to layer 0 leaves no hit that counts.
    ui.Object("Canvas/Back").SetLayer(0);
    EXPECT_FALSE(UISystem::IsPointOverUI({5, 5})) << "only hits on the layer named UI count";
    EXPECT_FALSE(UISystem::IsPointOverUI(std::vector<eng::UIHit>{}));
}

// Touches go to the topmost hit, found by a walk that stops there: it must be RaycastAll's
// first hit everywhere (buttons over the back, a label that is no target, a locked group, a
// group that lets touches through, a second canvas sorted over the first, and off the canvas).
TEST_F(UIInteraction, TopmostHitIsTheFirstOfAllHitsEverywhere) {
    const auto agree = [](const char* scene) {
        for (float x = -20.0f; x <= 560.0f; x += 20.0f) {
            for (float y = -20.0f; y <= 980.0f; y += 20.0f) {
                const auto all = UISystem::RaycastAll({x, y});
                const eng::UIHit top = UISystem::TopmostHit({x, y});
                if (all.empty()) {
                    EXPECT_EQ(top.graphic, nullptr) << scene << " at " << x << ", " << y;
                } else {
                    EXPECT_EQ(top.graphic, all.front().graphic) << scene << " at " << x << ", " << y;
                    EXPECT_EQ(top.gameObject, all.front().gameObject) << scene << " at " << x << ", " << y;
                }
            }
        }
    };
    agree("one canvas");
    EXPECT_EQ(UISystem::TopmostHit({270, 480}).gameObject->name, "Ok");
    ui.Load({{"objects",
              {{{"name", "Overlay"},
                {"layer", "UI"},
                {"components", {{{"type", "Canvas"}, {"sortOrder", 5}}, {{"type", "RectTransform"}}}},
                {"children",
                 {Element("Blocker", Rect({0, 0}, {0, 0}, {0, 0}, {300, 300}), {{{"type", "Image"}}})}}}}}});
    agree("with an overlay");
    EXPECT_EQ(UISystem::TopmostHit({100, 100}).gameObject->name, "Blocker");
}

TEST_F(UIInteraction, ClickByPathRunsContentCallsThenCodeListenersInOrder) {
    auto& ok = ui.Get<eng::Button>("Canvas/Panel/Ok");
    // Added to the event that already holds the two calls from content, so the order in the log
    // shows that content runs first.
    ok.onClick->AddListener([] { g_calls.push_back("code:third"); });
    ok.onClick->AddListener([] { g_calls.push_back("code:fourth"); });
    const eng::UIClickResult r = UISystem::Click("Canvas/Panel/Ok");
    ASSERT_TRUE(r) << r.reason;
    // The calls go to the nearest ClickSpy above the button, not to the other one.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"Panel:first", "Panel:second", "code:third", "code:fourth"}));

    g_calls.clear();
    ASSERT_TRUE(UISystem::Click("Canvas/Panel/Counter"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Panel:7"}));

    // A second button sharing the click event presses the same listeners; removing the code
    // listeners keeps the calls from content.
    auto& counter = ui.Get<eng::Button>("Canvas/Panel/Counter");
    // Counter drops its own event here and holds the same object as Ok. Its click therefore logs
    // Ok's two strings and no longer "Panel:7".
    counter.onClick = ok.onClick;
    ok.onClick->RemoveAllListeners();
    g_calls.clear();
    ASSERT_TRUE(UISystem::Click("Canvas/Panel/Counter"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Panel:first", "Panel:second"}));
}

TEST_F(UIInteraction, ClicksThatCannotHappenSayWhyAndRunNothing) {
    // Sets up two of the refusals: Counter becomes inactive, and Ok stays active but is not
    // interactable. The other three cases come from the scene as loaded.
    ui.Object("Canvas/Panel/Counter").SetActive(false);
    ui.Get<eng::Button>("Canvas/Panel/Ok").interactable = false;
    struct Case {
        const char* path;
        const char* reason;
    };
    // Inner is itself left interactable; the CanvasGroup on its parent Locked refuses the click.
    // Back exists and is active but has only an Image.
    for (const Case& c : {Case{"Canvas/Nowhere", "no object"}, Case{"Canvas/Panel/Counter", "inactive"},
                          Case{"Canvas/Back", "no Button"}, Case{"Canvas/Panel/Ok", "not interactable"},
                          Case{"Canvas/Panel/Locked/Inner", "not interactable"}}) {
        const eng::UIClickResult r = UISystem::Click(c.path);
        EXPECT_FALSE(r) << c.path;
        // Looks for a fragment, so the reason may hold more detail, such as the path, without
        // breaking the test.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.path << ": " << r.reason;
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(UIInteraction, TouchesPressReleaseAndClickLikeAPlayer) {
    auto& ok = ui.Get<eng::Button>("Canvas/Panel/Ok");
    auto* look = ok.TargetGraphic();
    // Stops here on null, since the tint is read through this pointer below.
    ASSERT_NE(look, nullptr);

    // Down on the button: pressed look; up over it: one click.
    Input::Get().PushPointer({0, PointerPhase::Began, {270, 480}});
    ui.Frames(1);
    // The press alone changes the look. The log must stay empty until the release.
    EXPECT_TRUE(ok.IsPressed());
    (void)eng::UIDrawList::Current();
    EXPECT_EQ(look->stateTint, ok.pressedColor);
    EXPECT_TRUE(g_calls.empty());
    // One pixel away from the press but still within Ok, so a small slip of the finger counts as a
    // click.
    Input::Get().PushPointer({0, PointerPhase::Ended, {271, 481}});
    ui.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Panel:first", "Panel:second"}));
    EXPECT_FALSE(ok.IsPressed());

    // Dragged off before release: no click.
    g_calls.clear();
    // All three phases are queued for a single frame, so they must be handled in order: judged by
    // the press alone, this would be a click. (20, 20) is outside Ok.
    Input::Get().PushPointer({0, PointerPhase::Began, {270, 480}});
    Input::Get().PushPointer({0, PointerPhase::Moved, {20, 20}});
    Input::Get().PushPointer({0, PointerPhase::Ended, {20, 20}});
    ui.Frames(1);
    EXPECT_TRUE(g_calls.empty());

    // A tap queued by path lands in the next frame.
    ASSERT_TRUE(UISystem::Tap("Canvas/Panel/Counter"));
    // Tap only queues the touch, so the call shows up in the log after this frame and not before.
    ui.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Panel:7"}));

    // A button inside a group that is not interactable shows the disabled look and ignores taps.
    g_calls.clear();
    // Inner fills Locked, which spans x 0 to 100 and y 860 to 960, so the tap lands at (50, 910).
    Tap(ui.Get<eng::RectTransform>("Canvas/Panel/Locked/Inner").WorldRect().center());
    ui.Frames(1);
    EXPECT_TRUE(g_calls.empty());
    (void)eng::UIDrawList::Current();
    auto& inner = ui.Get<eng::Button>("Canvas/Panel/Locked/Inner");
    EXPECT_EQ(inner.TargetGraphic()->stateTint, inner.disabledColor);

    // A panel over the button takes the touch.
    ui.Load({{"objects",
              {{{"name", "Overlay"},
                {"layer", "UI"},
                {"components", {{{"type", "Canvas"}, {"sortOrder", 5}}, {{"type", "RectTransform"}}}},
                {"children", {Element("Blocker", Stretch(), {{{"type", "Image"}}})}}}}}});
    // Blocker fills a canvas with sortOrder 5, and the first canvas sets none, so it lies on top.
    // It has no Button, and the touch must stop there instead of falling through to Ok.
    Tap({270, 480});
    ui.Frames(1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(UISystem::RaycastAll({270, 480}).front().gameObject->name, "Blocker");
}

TEST_F(UIInteraction, ContentCallsAreCheckedWhenRead) {
    struct Case {
        json onClick;
        const char* error;
    };
    // The first two cases give a call by its bare name in the list, without an argument. The next
    // two use the object form, with a wrong argument type and with a key that is not known. The
    // last is a string where the list should be.
    for (const Case& c : {Case{{"ClickSpy.Nope"}, "unknown call 'ClickSpy.Nope'"},
                          Case{{"ClickSpy.Record"}, "needs an argument"},
                          Case{{{{"call", "ClickSpy.Count"}, {"argument", "seven"}}}, "needs a whole number"},
                          Case{{{{"call", "ClickSpy.Count"}, {"argument", 1}, {"extra", 2}}}, "extra"},
                          Case{"ClickSpy.Record", "expected a list of calls"}}) {
        const json doc{{"objects", {Button("B", Stretch(), c.onClick)}}};
        const auto errors = ui.Check(doc);
        // One mistake must give exactly one error. Stopping here also keeps errors[0] valid for
        // the checks below.
        ASSERT_EQ(errors.size(), 1u) << c.onClick.dump();
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // The message must name the field as well as the problem, so that a content author can
        // find the place.
        EXPECT_NE(errors[0].find("onClick"), std::string::npos) << errors[0];
    }
}

} // namespace
