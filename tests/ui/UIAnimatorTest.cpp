// The animator's named states: keyframes of scale, position, alpha, rotation and the active flag.
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UITestScene.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using uitest::Element;
using uitest::Rect;

json Stretch() {
    return {{"type", "RectTransform"}, {"stretch", true}};
}

json Animated(json animator) {
    return {
        {"objects",
         {{{"name", "Canvas"},
           {"layer", "UI"},
           {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
           {"children",
            {Element("Menu", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}), {animator},
                     {Element("Panel", Stretch(), {{{"type", "CanvasGroup"}}}),
                      Element("Badge", Rect({0, 0}, {0, 0}, {0, 0}, {10, 10}), {{{"type", "Image"}}})})}}}}}};
}

const json kStates = {
    {"name", "Idle"},
    {"tracks", {{{"target", "Panel"}, {"property", "active"}, {"keys", {{0, 0}}}}}},
};

json Animator(const std::string& defaultState = "Idle", bool keep = false) {
    return {{"type", "Animator"},
            {"defaultState", defaultState},
            {"keepStateOnDisable", keep},
            {"states",
             {kStates,
              {{"name", "Open"},
               {"tracks",
                {{{"target", "Panel"}, {"property", "active"}, {"keys", {{0, 1}}}},
                 {{"target", "Panel"}, {"property", "scale"}, {"keys", {{0, 0, 0}, {0.5, 1, 1}}}},
                 {{"target", "Panel"}, {"property", "alpha"}, {"keys", {{0, 0}, {0.5, 1}}}},
                 {{"target", "Badge"},
                  {"property", "position"},
                  {"keys", {{0, 0, 0}, {0.25, 40, 0}, {0.5, 40, 20}}}},
                 {{"target", "Badge"}, {"property", "alpha"}, {"keys", {{0, 1}, {0.5, 0.5}}}}}}},
              {{"name", "Spin"},
               {"loop", true},
               {"tracks", {{{"property", "scale"}, {"keys", {{0, 1, 1}, {1, 2, 2}}}}}}},
              {{"name", "Swing"},
               {"loop", true},
               {"tracks",
                {{{"target", "Badge"},
                  {"property", "rotation"},
                  {"keys", {{0, 0, 0, 0}, {0.5, 30, 0, -10}, {1, 0, 0, 0}}}}}}}}}};
}

class UIAnimator : public testing::Test {
protected:
    uitest::UITestScene ui;
    eng::Animator& Anim() { return ui.Get<eng::Animator>("Canvas/Menu"); }
    eng::GameObject& Panel() { return ui.Object("Canvas/Menu/Panel"); }
};

TEST_F(UIAnimator, PlayShowsTheFirstFrameAtOnceThenRunsOnGameTimeAndHoldsTheLast) {
    ui.Load(Animated(Animator()));
    EXPECT_EQ(Anim().CurrentState(), "Idle");
    EXPECT_FALSE(Panel().activeSelf()) << "the default state ran at enable";

    Anim().Play("Open");
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_EQ(Panel().transform().localScale(), glm::vec3(0, 0, 1));
    ui.Frames(15, 1.0f / 60.0f); // 0.25 s
    EXPECT_NEAR(Panel().transform().localScale().x, 0.5f, 1e-3f);
    EXPECT_NEAR(ui.Get<eng::CanvasGroup>("Canvas/Menu/Panel").alpha, 0.5f, 1e-3f);
    auto& badge = ui.Get<eng::RectTransform>("Canvas/Menu/Badge");
    EXPECT_NEAR(badge.anchoredPosition.x, 40.0f, 1e-3f);
    EXPECT_NEAR(badge.anchoredPosition.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ui.Get<eng::Image>("Canvas/Menu/Badge").color.a, 0.75f, 1e-3f)
        << "alpha without a group is the graphic's";
    EXPECT_TRUE(Anim().IsPlaying());

    // Paused game time stops it; time running again takes it to the end, where it stays.
    ui.engine->timeScale = 0.0f;
    ui.Frames(30);
    EXPECT_NEAR(Panel().transform().localScale().x, 0.5f, 1e-3f);
    ui.engine->timeScale = 1.0f;
    ui.Frames(60);
    EXPECT_EQ(Panel().transform().localScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(badge.anchoredPosition, glm::vec2(40, 20));
    EXPECT_FALSE(Anim().IsPlaying());
}

TEST_F(UIAnimator, LoopingStatesWrapAndUnknownStatesChangeNothing) {
    ui.Load(Animated(Animator()));
    Anim().Play("Spin");
    ui.Frames(90, 1.0f / 60.0f); // 1.5 s into a 1 s loop
    EXPECT_NEAR(Anim().StateTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(ui.Object("Canvas/Menu").transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_TRUE(Anim().IsPlaying());

    std::vector<std::string> lines;
    eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    Anim().Play("Nope");
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(Anim().CurrentState(), "Spin");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no state named 'Nope'"), std::string::npos) << lines[0];
}

TEST_F(UIAnimator, RotationTracksTurnTheTargetThroughEulerAngles) {
    ui.Load(Animated(Animator()));
    Anim().Play("Swing");
    ui.Frames(15, 1.0f / 60.0f); // a quarter into the 1 s swing: half way to its top
    const glm::vec3 euler = ui.Object("Canvas/Menu/Badge").transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 15.0f, 0.1f);
    EXPECT_NEAR(euler.z, 355.0f, 0.1f); // read back in 0..360
}

TEST(UIAnimatorEnable, EnablingRestartsTheDefaultStateUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        uitest::UITestScene scene;
        scene.Load(Animated(Animator("Idle", keep)));
        auto& anim = scene.Get<eng::Animator>("Canvas/Menu");
        anim.Play("Open");
        scene.Frames(60);
        eng::GameObject& menu = scene.Object("Canvas/Menu");
        menu.SetActive(false);
        menu.SetActive(true);
        EXPECT_EQ(anim.CurrentState(), keep ? "Open" : "Idle") << keep;
        EXPECT_EQ(scene.Object("Canvas/Menu/Panel").activeSelf(), keep) << keep;
    }
}

TEST_F(UIAnimator, BrokenStatesAreContentErrors) {
    struct Case {
        json animator;
        const char* error;
    };
    json twice = Animator();
    twice["states"].push_back(kStates);
    json backwards = Animator();
    backwards["states"][1]["tracks"][1]["keys"] = {{0.5, 1, 1}, {0, 0, 0}};
    json wrongCount = Animator();
    wrongCount["states"][1]["tracks"][2]["keys"] = {{0, 1, 2}};
    json property = Animator();
    property["states"][1]["tracks"][2]["property"] = "colour";
    for (const Case& c : {Case{Animator("Missing"), "no state named 'Missing'"},
                          Case{twice, "a second state named 'Idle'"}, Case{backwards, "time order"},
                          Case{wrongCount, "alpha"}, Case{property, "expected one of scale"}}) {
        const auto errors = ui.Check(Animated(c.animator));
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

} // namespace
