/*
 * Drives a joystick component through whole engine frames and checks the vector it reports for
 * pointer drags, keys, gamepad and an override. Input is written to the shared Input object first,
 * and a call to Frame then lets the stick take it in. Because that object is shared, the fixture
 * resets it before and after each test.
 */
#include "engine/input/Joystick.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using eng::Input;
using eng::Key;
using eng::PointerEvent;
using eng::PointerPhase;

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Get().Reset(); }
    void TearDown() override { Input::Get().Reset(); }
    eng::Engine engine;
    // Initialised from engine, so it has to stay declared below it: members are built in
    // declaration order.
    eng::Joystick* stick = engine.CreateGameObject("stick")->AddComponent<eng::Joystick>();
    void Frame() { engine.Frame(1.0f / 60.0f); }
};

TEST_F(JoystickTest, ADragFromWhereTheFingerWentDownSteersAndLiftingCentresIt) {
    EXPECT_EQ(eng::Joystick::Current(), stick);
    Input::Get().PushPointer({0, PointerPhase::Began, {200, 500}});
    Frame();
    EXPECT_EQ(stick->Value(), glm::vec2(0.0f));
    Input::Get().PushPointer({0, PointerPhase::Moved, {245, 410}}); // right half, up a full radius
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.447f, 1e-3f); // (45, 90) clamped to length 1
    EXPECT_NEAR(stick->Vertical(), 0.894f, 1e-3f);
    Input::Get().PushPointer({0, PointerPhase::Ended, {245, 410}});
    Frame();
    EXPECT_EQ(stick->Value(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(JoystickTest, KeysGamepadAndTheBotOverride) {
    Input::Get().SetKey(Key::W, true);
    Input::Get().SetKey(Key::Right, true);
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f);
    Input::Get().Reset();
    Input::Get().SetGamepadStick({-0.5f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), -0.5f);
    // Too long on purpose: -3 comes out as -1.
    stick->SetOverride(glm::vec2(0.0f, -3.0f));
    Frame();
    EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
    Input::Get().SetGamepadStick({0.05f, 0.0f});
    // Clearing the override hands control back to the gamepad, now at 0.05.
    stick->SetOverride(std::nullopt);
    Frame();
    EXPECT_EQ(stick->Value(), glm::vec2(0.0f)); // inside the dead zone
}

} // namespace
