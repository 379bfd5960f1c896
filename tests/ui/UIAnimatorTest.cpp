// The animator's named states: keyframes of scale, position, alpha, rotation and the active flag.
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UITestScene.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using uitest::Element;
using uitest::Rect;

json Stretch() {
    return {{"type", "RectTransform"}, {"stretch", true}};
}

// Wraps an animator in a small scene, placed on Canvas/Menu with two children its tracks can name.
// Panel has a CanvasGroup and Badge only an Image, so alpha tracks can be tested against both
// kinds of target.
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

// One key at time 0 with value 0 hides Panel, so whether Panel is active tells if this state has
// run. It is kept apart so that the error test can add it a second time.
const json kStates = {
    {"name", "Idle"},
    {"tracks", {{{"target", "Panel"}, {"property", "active"}, {"keys", {{0, 0}}}}}},
};

// Each key is a time followed by its values. The order of the states matters: Idle 0, Open 1, Spin
// 2, Swing 3 are used as numbers by Play and by the tests that edit this JSON, so new states
// belong at the end. Spin's track names no target and so moves Menu itself.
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

// Anim and Panel look their objects up by path on each call, so they are of use only after a test
// has loaded its scene.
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
    // No frame has run since Play, so the state's values at time 0 are applied within the call;
    // otherwise Panel would appear for a moment at its old size. A scale key with two values
    // leaves z at 1.
    EXPECT_EQ(Panel().transform().localScale(), glm::vec3(0, 0, 1));
    // At 0.25 s the tracks that run from 0 to 0.5 s are half way: scale and Panel's alpha at 0.5,
    // Badge's alpha from 1 towards 0.5 at 0.75. Badge's position is exactly on its middle key,
    // (40, 0).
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
    // Compared exactly, not nearly: past the last key the track holds that key's own values, with
    // no rounding left over from blending.
    EXPECT_EQ(Panel().transform().localScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(badge.anchoredPosition, glm::vec2(40, 20));
    EXPECT_FALSE(Anim().IsPlaying());
}

TEST_F(UIAnimator, LoopingStatesWrapAndUnknownStatesChangeNothing) {
    ui.Load(Animated(Animator()));
    Anim().Play("Spin");
    // The time wraps from 1.5 s to 0.5 s, half way from scale 1 to scale 2, hence 1.5. A looping
    // state still counts as playing after its first round.
    ui.Frames(90, 1.0f / 60.0f); // 1.5 s into a 1 s loop
    EXPECT_NEAR(Anim().StateTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(ui.Object("Canvas/Menu").transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_TRUE(Anim().IsPlaying());

    // However far a frame carries it, the time wraps to the very value fmod gives.
    Anim().Play("Spin");
    // Carried along beside the animator and fed with the engine's own deltaTime, not the requested
    // step, so both add the same numbers. Rounding then builds up equally on both sides and the
    // times can be compared exactly.
    float expected = 0.0f;
    for (float dt : {0.3f, 0.7f, 0.0001f, 0.25f, 0.9999f, 1.0f, 0.6f, 0.5f}) {
        ui.Frames(1, dt);
        expected = std::fmod(expected + ui.engine->deltaTime(), 1.0f);
        EXPECT_EQ(Anim().StateTime(), expected) << "after a frame of " << dt;
    }

    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it is removed before the checks: a failing
    // ASSERT leaves the test at once, and a later log line would then write to a dead list.
    eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    Anim().Play("Nope");
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(Anim().CurrentState(), "Spin");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no state named 'Nope'"), std::string::npos) << lines[0];
}

TEST_F(UIAnimator, StatesPlayedByTheirPlaceInTheListAsByName) {
    ui.Load(Animated(Animator()));
    EXPECT_EQ(Anim().StateIndex("Spin"), 2);
    EXPECT_EQ(Anim().StateIndex("Nope"), -1);
    EXPECT_EQ(Anim().CurrentStateIndex(), 0) << "the default state";
    Anim().Play(2);
    EXPECT_EQ(Anim().CurrentState(), "Spin");
    EXPECT_EQ(Anim().CurrentStateIndex(), 2);
    ui.Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(ui.Object("Canvas/Menu").transform().localScale().x, 1.5f, 1e-3f);
    // Asked by place: only the current state plays, and a state that ends plays no more.
    EXPECT_TRUE(Anim().IsPlaying(2));
    EXPECT_FALSE(Anim().IsPlaying(1));
    // StateIndex gives -1 for an unknown name, so that result can be passed straight on and simply
    // counts as not playing.
    EXPECT_FALSE(Anim().IsPlaying(-1));
    Anim().Play(1); // "Open" ends at 0.5 s
    EXPECT_TRUE(Anim().IsPlaying(1));
    EXPECT_FALSE(Anim().IsPlaying(2));
    // Forty frames are about 0.67 s, past Open's last key at 0.5 s. Open does not loop, so it has
    // ended although no other state was started.
    ui.Frames(40, 1.0f / 60.0f);
    EXPECT_FALSE(Anim().IsPlaying(1));
    // Brings Spin to 0.5 s first, so that a bad index which wrongly restarted the state would show
    // as a time of 0.
    Anim().Play(2);
    ui.Frames(30, 1.0f / 60.0f);

    std::vector<std::string> lines;
    eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    // Four states are numbered 0 to 3, so 4 is the first number past the end and -1 the first
    // before the start. Each refused call must log one line.
    Anim().Play(4);
    Anim().Play(-1);
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(Anim().CurrentState(), "Spin");
    EXPECT_NEAR(Anim().StateTime(), 0.5f, 1e-3f) << "a bad index does not restart the state";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("no state number 4 (it has 4)"), std::string::npos) << lines[0];
}

// Sampling on from where the last sample stopped gives the very value a search from the first
// key gives, whichever way time moved since: on, back (a loop wrapping), past several keys, onto
// keys sharing a time, and outside the keys.
TEST(AnimationTrackSample, FromTheLastKeyEqualsTheSearchFromTheFirstToTheBit) {
    eng::AnimationTrack track;
    track.property = eng::AnimationTrack::Property::Rotation;
    // Two keys share the time 0.5, with values (10, 0, 0) and (-20, 5, 0): the track jumps there,
    // and both ways of searching must agree on which side of the jump a time falls.
    track.times = {0.0f, 0.25f, 0.5f, 0.5f, 0.75f, 1.0f};
    track.values = {{0, 0, 0}, {30, 0, 0}, {10, 0, 0}, {-20, 5, 0}, {0, 0, 90}, {0, 0, 0}};
    // The same keys under the Active property, so the cursor is checked for a flag as well as for
    // rotation.
    eng::AnimationTrack steps = track;
    steps.property = eng::AnimationTrack::Property::Active;
    const float times[] = {0.01f, 0.02f,   0.3f,  0.5f,  0.5001f, 0.9f, 0.1f, 0.99f, 1.5f,
                           0.25f, 0.2499f, -1.0f, 0.75f, 0.76f,   0.0f, 0.6f, 0.6f};
    for (const eng::AnimationTrack* t : {&track, &steps}) {
        // One cursor lives through the whole list of times, so each sample starts from wherever
        // the one before it left off. Resetting it inside the loop would leave the jumps back and
        // forth untested.
        std::size_t cursor = 0;
        for (float time : times) {
            const glm::vec3 expected = t->Sample(time);
            const glm::vec3 got = t->Sample(time, cursor);
            // Compares bytes because == would let 0.0 and -0.0 pass as equal.
            EXPECT_EQ(std::memcmp(&expected, &got, sizeof(got)), 0) << "at " << time;
        }
    }
    std::size_t stale = 99; // a cursor from a longer track is searched again
    EXPECT_EQ(track.Sample(0.3f, stale), track.Sample(0.3f));
}

TEST_F(UIAnimator, RotationTracksTurnTheTargetThroughEulerAngles) {
    ui.Load(Animated(Animator()));
    Anim().Play("Swing");
    // At 0.25 s the angles lie half way between (0, 0, 0) and (30, 0, -10), that is (15, 0, -5).
    // The -5 is read back as 355.
    ui.Frames(15, 1.0f / 60.0f); // a quarter into the 1 s swing: half way to its top
    const glm::vec3 euler = ui.Object("Canvas/Menu/Badge").transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 15.0f, 0.1f);
    EXPECT_NEAR(euler.z, 355.0f, 0.1f); // read back in 0..360
}

TEST(UIAnimatorEnable, EnablingRestartsTheDefaultStateUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        // Each round needs its own scene, since keepStateOnDisable is set in the content and the
        // first round leaves the animator changed.
        uitest::UITestScene scene;
        scene.Load(Animated(Animator("Idle", keep)));
        auto& anim = scene.Get<eng::Animator>("Canvas/Menu");
        anim.Play("Open");
        // Lets Open run to its end with Panel shown. Idle hides Panel, so after the object is
        // switched off and on again Panel is active exactly when the state was kept.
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
    // The edits below reach into Open by number: track 1 is Panel's scale, track 2 its alpha. Here
    // the key at 0.5 s comes before the one at 0, while wrongCount gives alpha two values where it
    // takes one.
    json backwards = Animator();
    backwards["states"][1]["tracks"][1]["keys"] = {{0.5, 1, 1}, {0, 0, 0}};
    json wrongCount = Animator();
    wrongCount["states"][1]["tracks"][2]["keys"] = {{0, 1, 2}};
    json property = Animator();
    property["states"][1]["tracks"][2]["property"] = "colour";
    for (const Case& c : {Case{Animator("Missing"), "no state named 'Missing'"},
                          Case{twice, "a second state named 'Idle'"}, Case{backwards, "time order"},
                          Case{wrongCount, "alpha"}, Case{property, "expected one of scale"}}) {
        // Check returns the content errors as a list. Each document has a single fault, so exactly
        // one message is expected; a second would mean that one mistake is reported twice.
        const auto errors = ui.Check(Animated(c.animator));
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

} // namespace
