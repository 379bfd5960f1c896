// Animators that leave the limbs of what nobody can see alone: out of the camera's view (and of
// its shadow's reach) an opted-in animator writes no pose, time runs on, and the frame it comes
// back into view shows exactly the pose an animator that never stopped would show.
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/ui/Animator.h"
#include "tests/ui/UITestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

json Swing(const std::string& target, float degrees, float period) {
    return {{"target", target},
            {"property", "rotation"},
            {"keys", {{0, 0, 0, 0}, {period / 2, degrees, 0, 0}, {period, 0, 0, 0}}}};
}

json Box(const std::string& name, std::initializer_list<float> position, std::initializer_list<float> scale,
         json extra = json::array()) {
    json components = {{{"type", "MeshRenderer"}, {"mesh", "Box"}}};
    for (const json& c : extra) {
        components.push_back(c);
    }
    return {{"name", name}, {"position", position}, {"scale", scale}, {"components", components}};
}

// A walker-like figure: an arm and a leg that swing (seen only) and a pole that swings with a
// collider on it (felt by physics).
json Figure(const std::string& name, glm::vec3 at, const std::string& culling) {
    json animator = {
        {"type", "Animator"},
        {"cullingMode", culling},
        {"defaultState", "Walk"},
        {"states",
         {{{"name", "Walk"},
           {"loop", true},
           {"tracks", {Swing("Arm", 30, 1.0f), Swing("Leg", -20, 0.8f), Swing("Pole", 10, 1.0f)}}},
          {{"name", "Wave"},
           {"tracks",
            {{{"target", "Arm"}, {"property", "rotation"}, {"keys", {{0, 0, 0, 0}, {0.3, 0, 0, -150}}}}}}}}}};
    auto limb = [](const std::string& limbName, float y, json part) {
        return json{{"name", limbName}, {"position", {0, y, 0}}, {"children", {part}}};
    };
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", {animator}},
            {"children",
             {limb("Arm", 1.5f, Box("Sleeve", {0, -0.5f, 0}, {0.2f, 1, 0.2f})),
              limb("Leg", 0.8f, Box("Shin", {0, -0.4f, 0}, {0.2f, 0.8f, 0.2f})),
              limb("Pole", 1.0f, Box("Stick", {0, 0.5f, 0}, {0.1f, 1, 0.1f}, {{{"type", "BoxCollider"}}}))}}};
}

// A headless town with the game's camera high up behind the ground's origin, looking down at it.
struct Town {
    Town() {
        eng::GameObject* go = ui.engine->CreateGameObject("Camera");
        go->transform().SetPosition({0, 10, -10});
        go->transform().SetEulerAngles({45, 0, 0});
        camera = go->AddComponent<eng::Camera>();
    }

    // The x at which the ground line z = 0, at height y, leaves the picture on the right.
    [[nodiscard]] float RightEdge(float y) const {
        float lo = 0.0f, hi = 100.0f;
        for (int i = 0; i < 60; ++i) {
            const float mid = (lo + hi) / 2;
            (camera->WorldToScreenPoint({mid, y, 0}).x < 540.0f ? lo : hi) = mid;
        }
        return lo;
    }

    void AddSun(bool shadows) {
        eng::GameObject* go = ui.engine->CreateGameObject("Sun");
        // Shining down and towards -x, so shadows fall back towards the view.
        go->transform().SetRotation(
            glm::quatLookAtLH(glm::normalize(glm::vec3(-1, -0.5f, 0)), glm::vec3(0, 1, 0)));
        auto* light = go->AddComponent<eng::Light>();
        light->shadows = shadows ? eng::LightShadows::Hard : eng::LightShadows::None;
    }

    [[nodiscard]] glm::quat Limb(const std::string& figure, const std::string& limb) const {
        return ui.Object(figure + "/" + limb).transform().localRotation();
    }

    uitest::UITestScene ui;
    eng::Camera* camera = nullptr;
};

TEST(AnimatorCulling, WritesTheSeenLimbsOnlyWhereTheCameraOrItsShadowCanBeSeen) {
    struct Case {
        const char* where;
        float
            pastTheEdge; // metres of the figure's centre beyond the picture's right edge; none: in the middle
        bool shadows;
        bool animates;
    };
    const Case cases[] = {
        {"in the middle of the view", -1e9f, false, true},
        {"straddling the edge", 0.05f, false, true},
        {"just outside, within the margin", 0.6f, false, true},
        {"far outside", 20.0f, false, false},
        {"outside by a few metres", 4.5f, false, false},
        {"outside by a few metres, its shadow falling into view", 4.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Town town;
        auto& ui = town.ui;
        town.AddSun(c.shadows);
        const glm::vec3 at =
            c.pastTheEdge < -1e8f ? glm::vec3(0.0f) : glm::vec3(town.RightEdge(1.0f) + c.pastTheEdge, 0, 0);
        ui.Load({{"objects", {Figure("Figure", at, "CullOutOfView")}}});
        ui.Frames(20); // a third of a second: the arm is 20 degrees up its swing
        auto& animator = ui.Get<eng::Animator>("Figure");
        EXPECT_EQ(animator.transformsCulled(), !c.animates);
        EXPECT_NEAR(animator.StateTime(), 20.0f / 60.0f, 1e-4f) << "time runs on out of view";
        const float arm = glm::degrees(glm::angle(town.Limb("Figure", "Arm")));
        if (c.animates) {
            EXPECT_NEAR(arm, 20.0f, 0.01f);
        } else {
            EXPECT_EQ(town.Limb("Figure", "Arm"), glm::quat(1, 0, 0, 0)) << "left at the pose it started in";
            EXPECT_EQ(town.Limb("Figure", "Leg"), glm::quat(1, 0, 0, 0));
        }
        EXPECT_NEAR(glm::degrees(glm::angle(town.Limb("Figure", "Pole"))), 20.0f / 3.0f, 0.01f)
            << "a limb physics feels always moves";
    }
}

TEST(AnimatorCulling, AFigureThatGoesFromEdgeToEdgeIsJudgedAfreshEachFrame) {
    // The edge that found a figure outside is asked first the next frame: whichever edge it is
    // past now, or none, the answer is the one each frame's whole view gives.
    Town town;
    auto& ui = town.ui;
    const float right = town.RightEdge(1.0f);
    ui.Load({{"objects", {Figure("Figure", {0, 0, 0}, "CullOutOfView")}}});
    auto& animator = ui.Get<eng::Animator>("Figure");
    struct Step {
        const char* where;
        glm::vec3 at;
        bool seen;
    };
    const Step steps[] = {
        {"past the right edge", {right + 20.0f, 0, 0}, false},
        {"in the middle", {0, 0, 0}, true},
        {"past the left edge", {-right - 20.0f, 0, 0}, false},
        {"behind the camera", {0, 0, -40}, false},
        {"past the right edge again", {right + 20.0f, 0, 0}, false},
        {"past the far plane", {0, 0, 400}, false},
        {"straddling the left edge", {-right - 0.05f, 0, 0}, true},
        {"past the left edge again", {-right - 20.0f, 0, 0}, false},
        {"back in the middle", {0, 0, 0}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.where);
        ui.Object("Figure").transform().SetPosition(step.at);
        ui.Frames(1);
        EXPECT_EQ(animator.transformsCulled(), !step.seen);
    }
}

TEST(AnimatorCulling, ComingIntoViewShowsThePoseOfTheCurrentTimeWhateverHappenedOutOfIt) {
    Town town;
    auto& ui = town.ui;
    // Two figures side by side far out of view, one culled and one always animating: each time
    // they are brought into view their poses are the same to the bit.
    const glm::vec3 away(town.RightEdge(1.0f) + 40.0f, 0, 0);
    ui.Load(
        {{"objects", {Figure("Culled", away, "CullOutOfView"), Figure("Always", away, "AlwaysAnimate")}}});
    auto& culled = ui.Get<eng::Animator>("Culled");
    auto& always = ui.Get<eng::Animator>("Always");
    auto comeIntoView = [&](const char* after) {
        SCOPED_TRACE(after);
        ui.Object("Culled").transform().SetPosition({0, 0, 0});
        ui.Object("Always").transform().SetPosition({0, 0, 0});
        ui.Frames(1);
        EXPECT_FALSE(culled.transformsCulled());
        for (const char* limb : {"Arm", "Leg", "Pole"}) {
            EXPECT_EQ(town.Limb("Culled", limb), town.Limb("Always", limb)) << limb;
        }
        ui.Object("Culled").transform().SetPosition(away);
        ui.Object("Always").transform().SetPosition(away);
    };

    ui.Frames(25, 1.0f / 60.0f);
    EXPECT_TRUE(culled.transformsCulled());
    EXPECT_NE(town.Limb("Always", "Arm"), town.Limb("Culled", "Arm"));
    comeIntoView("walking out of view");

    // A new state out of view: what it does not animate (the leg) keeps the old state's pose of
    // that moment; the state then ends and holds its last frame, all out of view.
    ui.Frames(7, 1.0f / 60.0f);
    culled.Play("Wave");
    always.Play("Wave");
    ui.Frames(40, 1.0f / 60.0f);
    EXPECT_FALSE(culled.IsPlaying());
    comeIntoView("a state played and ended out of view");

    // Disabled out of view, it writes nothing more: it leaves the pose of the moment it stopped.
    culled.Play("Walk");
    always.Play("Walk");
    ui.Frames(13, 1.0f / 60.0f);
    culled.SetEnabled(false);
    always.SetEnabled(false);
    comeIntoView("disabled out of view");
}

TEST(AnimatorCulling, InterfaceAnimatorsAnimateWhateverTheirSetting) {
    Town town;
    auto& ui = town.ui;
    // A panel's animator asking to be culled: an interface element is not in the camera's world.
    json animator = {
        {"type", "Animator"},
        {"cullingMode", "CullOutOfView"},
        {"defaultState", "Pulse"},
        {"states",
         {{{"name", "Pulse"},
           {"loop", true},
           {"tracks", {{{"target", "Badge"}, {"property", "scale"}, {"keys", {{0, 1, 1}, {1, 2, 2}}}}}}}}}};
    json badge =
        uitest::Element("Badge", uitest::Rect({0, 0}, {0, 0}, {0, 0}, {10, 10}), {{{"type", "Image"}}});
    ui.Load({{"objects",
              {{{"name", "Canvas"},
                {"layer", "UI"},
                {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                {"children",
                 {uitest::Element("Menu", uitest::Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}),
                                  {animator}, {badge})}}}}}});
    ui.Frames(30, 1.0f / 60.0f);
    EXPECT_FALSE(ui.Get<eng::Animator>("Canvas/Menu").transformsCulled());
    EXPECT_NEAR(ui.Object("Canvas/Menu/Badge").transform().localScale().x, 1.5f, 1e-3f);

    const auto errors = ui.Check({{"objects", {Figure("Figure", glm::vec3(0.0f), "Sometimes")}}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cullingMode"), std::string::npos) << errors[0];
}

} // namespace
