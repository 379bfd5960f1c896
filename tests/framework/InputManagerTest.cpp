// The input manager fed with synthetic pointer events through the engine's input, frame by
// frame of the real loop: swipes, pointer movement and ground-plane positions.
#include "framework/InputManager.h"

#include "app/EventRecorder.h"
#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "ui/UIDevControls.h"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Input;
using eng::PointerPhase;
using Murn::InputManager;

// The tests speak the manager's screen space (y up); the engine's input has y down.
glm::vec2 ToInput(glm::vec2 p) {
    return {p.x, Input::kLogicalSize.y - p.y};
}

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Get().Reset();
        InputManager::ResetStatics();
        InputManager::SwipeEvent.Add(this, [this](glm::vec2 d) { raised.push_back(d); });
        manager = engine.CreateGameObject("Input")->AddComponent<InputManager>();
    }
    void TearDown() override {
        InputManager::ResetStatics();
        Input::Get().Reset();
    }

    void Press(glm::vec2 p, int id = 0) { Input::Get().PushPointer({id, PointerPhase::Began, ToInput(p)}); }
    void Move(glm::vec2 p, int id = 0) { Input::Get().PushPointer({id, PointerPhase::Moved, ToInput(p)}); }
    void Release(glm::vec2 p, int id = 0) { Input::Get().PushPointer({id, PointerPhase::Ended, ToInput(p)}); }
    void Frame() { engine.Frame(1.0f / 60.0f); }

    // A camera 10 above the origin looking straight down: screen up is world +z, right is +x.
    eng::Camera* TopDownCamera(float height = 10.0f) {
        eng::GameObject* go = engine.CreateGameObject("Camera");
        go->transform().SetPosition({0.0f, height, 0.0f});
        go->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        return go->AddComponent<eng::Camera>();
    }
    // World size of one screen pixel on the ground under the top-down camera.
    static float MetresPerPixel(float height) {
        return height * std::tan(glm::radians(25.0f)) /
               (Input::kLogicalSize.y * 0.5f); // 50 degrees of view over 960 px
    }

    eng::Engine engine;
    InputManager* manager = nullptr;
    std::vector<glm::vec2> raised;
};

TEST_F(InputManagerTest, ASwipeWithinThirtyDegreesOfAnAxisIsThatDirectionForTheReleaseFrameOnly) {
    struct Case {
        glm::vec2 press, release, direction;
    };
    const Case cases[] = {
        {{100, 100}, {100, 400}, {0, 1}},  // up the screen
        {{100, 400}, {100, 100}, {0, -1}}, // down
        {{0, 0}, {-100, 40}, {-1, 0}},     // (-0.928, 0.371): left
        {{0, 0}, {300, -170}, {1, 0}},     // 29.5 degrees below the x axis: right
        {{0, 0}, {300, 300}, {0, 0}},      // 45 degrees: near no axis
        {{0, 0}, {-300, 200}, {0, 0}},     // 33.7 degrees off the x axis
        {{50, 50}, {50, 50}, {0, 0}},      // a tap without movement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press (" << c.press.x << ", " << c.press.y << ") release ("
                                        << c.release.x << ", " << c.release.y << ")");
        raised.clear();
        Press(c.press);
        Frame();
        EXPECT_EQ(InputManager::swipeDirection, glm::vec2(0.0f));
        EXPECT_TRUE(raised.empty());
        Move(c.release);
        Frame();
        Release(c.release);
        Frame();
        EXPECT_EQ(InputManager::swipeDirection, c.direction);
        // Every release is announced, also one that found no direction.
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0], c.direction);
        Frame();
        EXPECT_EQ(InputManager::swipeDirection, glm::vec2(0.0f));
        EXPECT_EQ(raised.size(), 1u);
    }
}

TEST_F(InputManagerTest, ExactlyThirtyDegreesFromAnAxisIsNoDirection) {
    // A release height at which the normalised swipe's x is exactly 0.5 (sin 30 degrees).
    float exact = 0.0f;
    for (float y = 173.0f; y < 173.5f; y += 1.0f / 1024.0f) {
        if (100.0f / glm::length(glm::vec2(100.0f, y)) == 0.5f) {
            exact = y;
            break;
        }
    }
    ASSERT_GT(exact, 0.0f) << "no release height gives exactly 30 degrees";
    for (const auto& [y, direction] :
         {std::pair{exact, glm::vec2(0, 0)}, std::pair{exact + 1.0f, glm::vec2(0, 1)}}) {
        Press({0, 0});
        Frame();
        Release({100, y});
        Frame();
        EXPECT_EQ(InputManager::swipeDirection, direction) << "release at y " << y;
        Frame();
    }
}

TEST_F(InputManagerTest, PressAndReleaseInOneFrameIsAZeroSwipeThatKeepsTheFramesStartingDirection) {
    // The pointer moved a long way inside the frame, but both ends read the frame's one position.
    Press({100, 100});
    Move({100, 400});
    Release({100, 400});
    Frame();
    EXPECT_EQ(InputManager::swipeDirection, glm::vec2(0.0f));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], glm::vec2(0.0f));
    EXPECT_EQ(InputManager::mouseDelta, glm::vec3(0.0f));

    // Right after a frame that ended with an up swipe, the direction is still up at the start of
    // the frame, and a tap leaves it there.
    Press({100, 100});
    Frame();
    Release({100, 400});
    Frame();
    Press({200, 200});
    Release({200, 200});
    Frame();
    EXPECT_EQ(InputManager::swipeDirection, glm::vec2(0, 1));
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[2], glm::vec2(0, 1));
}

TEST_F(InputManagerTest, OnlyTheFirstPointerDownSwipes) {
    Press({100, 100}, 1);
    Frame();
    Press({300, 300}, 2); // a second finger
    Frame();
    Move({500, 300}, 2);
    Release({500, 300}, 2);
    Frame();
    EXPECT_TRUE(raised.empty());
    Move({100, 400}, 1);
    Frame();
    Release({100, 400}, 1);
    Frame();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], glm::vec2(0, 1));
}

// Pushes pointer events from inside the frame, after the input manager's step (as the bot does).
class LatePointer : public eng::Behaviour {
public:
    std::vector<std::vector<eng::PointerEvent>> frames;
    void OnFrame() override {
        if (_frame < frames.size()) {
            for (const eng::PointerEvent& e : frames[_frame]) {
                Input::Get().PushPointer(e);
            }
        }
        ++_frame;
    }

private:
    std::size_t _frame = 0;
};

TEST_F(InputManagerTest, EdgesPushedAfterItsFrameStepCountOneFrameLate) {
    auto* late = engine.CreateGameObject("Late")->AddComponent<LatePointer>();
    late->frames = {
        {{0, PointerPhase::Began, ToInput({100, 100})}},
        {{0, PointerPhase::Moved, ToInput({100, 400})}, {0, PointerPhase::Ended, ToInput({100, 400})}}};
    Frame();
    EXPECT_TRUE(raised.empty());
    Frame(); // the press, seen now (at (100, 100), before this frame's movement)
    EXPECT_TRUE(raised.empty());
    Frame(); // the release
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], glm::vec2(0, 1));
}

TEST_F(InputManagerTest, MouseDeltaIsTheMovementBetweenHeldFramesAndOutlivesTheRelease) {
    TopDownCamera();
    Press({270, 480});
    Frame();
    EXPECT_EQ(InputManager::mouseDelta, glm::vec3(0.0f)); // the press frame
    Move({405, 720});
    Frame();
    EXPECT_EQ(InputManager::mouseDelta, glm::vec3(135, 240, 0));
    Release({405, 720});
    Frame();
    Frame();
    EXPECT_EQ(InputManager::mouseDelta, glm::vec3(135, 240, 0));
    // The world movement that matches it, seen from 10 above the ground.
    const float m = MetresPerPixel(10.0f);
    const glm::vec3 moved = InputManager::GetWorldPositionDelta(0.0f);
    EXPECT_NEAR(moved.x, 135 * m, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 240 * m, 1e-4f);

    // Holding still is a movement of zero.
    Press({100, 100});
    Frame();
    Move({130, 100});
    Frame();
    Frame();
    EXPECT_EQ(InputManager::mouseDelta, glm::vec3(0.0f));
}

TEST_F(InputManagerTest, PointerPositionsMeetTheGroundPlaneThroughTheCamera) {
    TopDownCamera();
    Move({405, 720}); // a hovering mouse: the position counts without a press
    Frame();
    for (const float y : {0.0f, 2.0f}) {
        const float m = MetresPerPixel(10.0f - y);
        const glm::vec3 p = InputManager::GetWorldPosition(y);
        EXPECT_NEAR(p.x, 135 * m, 1e-4f) << "plane at " << y;
        EXPECT_NEAR(p.y, y, 1e-4f);
        EXPECT_NEAR(p.z, 240 * m, 1e-4f);
    }
    // Slides keep y and z and take x from the plane point, clamped (at currentPosition.y).
    const float x = 135 * MetresPerPixel(10.0f);
    const glm::vec3 free = InputManager::GetWorldPositionSlide({0, 0, 5}, -3, 3);
    EXPECT_NEAR(free.x, x, 1e-4f);
    EXPECT_EQ(free.y, 0.0f);
    EXPECT_EQ(free.z, 5.0f);
    EXPECT_EQ(InputManager::GetWorldPositionSlide({0, 0, 5}, -1, 1), glm::vec3(1, 0, 5));
}

TEST_F(InputManagerTest, DeltaSlideMovesXByTheWorldMovementTimesTheMultiplierWithinBounds) {
    TopDownCamera();
    Press({270, 480});
    Frame();
    Move({420, 480}); // 150 px to the right
    Frame();
    const float dx = 150 * MetresPerPixel(10.0f); // about 1.46
    struct Case {
        float multiplier, expectedX;
    };
    for (const Case& c : {Case{2.0f, 3.0f}, Case{0.5f, 2.0f + dx * 0.5f}, Case{-5.0f, -3.0f}}) {
        const glm::vec3 r = InputManager::GetWorldPositionDeltaSlide({2, 0, 5}, -3, 3, c.multiplier, 0.0f);
        EXPECT_NEAR(r.x, c.expectedX, 1e-4f) << "multiplier " << c.multiplier;
        EXPECT_EQ(r.y, 0.0f);
        EXPECT_EQ(r.z, 5.0f);
    }
}

TEST_F(InputManagerTest, ProjectionsWithoutACameraSaySo) {
    EXPECT_THROW((void)InputManager::GetWorldPosition(0.0f), std::logic_error);
    // An installed source wins over the engine's current camera.
    eng::Camera* low = TopDownCamera(4.0f);
    eng::Camera* high = TopDownCamera(20.0f);
    ASSERT_EQ(eng::Camera::Current(), low);
    InputManager::CameraSource = [high] { return high; };
    Move({405, 480});
    Frame();
    EXPECT_NEAR(InputManager::GetWorldPosition(0.0f).x, 135 * MetresPerPixel(20.0f), 1e-4f);
}

TEST_F(InputManagerTest, DeveloperRunsRecordEachSwipeAsAnEventLine) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EventRecorder recorder(true, out);
    recorder.Attach();
    for (const bool dev : {false, true}) {
        UIDevControls::DevMode = dev;
        Press({100, 400});
        Frame();
        Release({100, 100});
        Frame();
        Frame(); // a tap right after a swipe frame would repeat its direction
        Press({10, 10});
        Release({10, 10});
        Frame();
    }
    UIDevControls::DevMode = false;
    recorder.Detach();
    std::rewind(out);
    std::string text;
    for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out)) {
        text += static_cast<char>(ch);
    }
    std::fclose(out);
    EXPECT_EQ(recorder.counts().at("SwipeEvent"), 2);
    EXPECT_NE(text.find(R"("event":"SwipeEvent","direction":[0,-1],"swipe":"down")"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("event":"SwipeEvent","direction":[0,0],"swipe":"none")"), std::string::npos)
        << text;
}

} // namespace
