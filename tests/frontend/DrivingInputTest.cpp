/*
 * Feeds key names, stick and accelerometer values to DrivingInput and checks what reaches the
 * on-screen controls and the engine's input. The tests call apply() after changing keys to bring
 * controls and steering up to date, while the back and camera keys are read after an engine frame
 * without it.
 */
#include <gtest/gtest.h>

#include "frontend/DrivingInput.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/InputControl.h"

namespace cl {
namespace {

// A level's driving screen: the five controls named as the level scenes name them.
struct DrivingScreen : ::testing::Test {
    Engine e;
    // Both arrays follow kControlNames: slot 0 answers W and Up, 1 answers S, 3 Left and 4 Space.
    std::array<InputControl*, 5> c{};
    std::array<GameObject*, 5> o{};
    DrivingScreen() {
        e.log().setEcho(false);
        registerUiTypes(e.types());
        GameObject& group = e.createObject("Controls");
        for (int i = 0; i < 5; ++i) {
            o[size_t(i)] = &e.createObject(DrivingInput::kControlNames[size_t(i)], nullptr, &group);
            c[size_t(i)] = &o[size_t(i)]->AddComponent<InputControl>();
        }
        e.frame(16667);
    }
};

TEST_F(DrivingScreen, EachDrivingKeyHoldsItsControlWhileAnyOfItsKeysIsDown) {
    DrivingInput in(e, KeyBindings::defaults());
    in.key("W", true);
    in.key("Up", true);
    in.key("Left", true);
    in.apply();
    EXPECT_TRUE(c[0]->pressed());
    EXPECT_TRUE(c[3]->pressed());
    EXPECT_FALSE(c[1]->pressed() || c[2]->pressed() || c[4]->pressed());
    in.key("W", false);
    in.apply();
    EXPECT_TRUE(c[0]->pressed()) << "Up still holds the accelerator";
    // Released in lower case although pressed as "Up": key names match whatever their case.
    in.key("up", false);
    in.key("Left", false);
    in.key("Space", true);
    in.apply();
    EXPECT_FALSE(c[0]->pressed());
    EXPECT_FALSE(c[3]->pressed());
    EXPECT_TRUE(c[4]->pressed());
}

TEST_F(DrivingScreen, HiddenControlIsTakenWhenItShowsAndNotAfterItWasDropped) {
    o[1]->SetActive(false);
    DrivingInput in(e, KeyBindings::defaults());
    in.key("S", true);
    // The key is already down while the control is hidden, so this apply must not use up the
    // press.
    in.apply();
    EXPECT_FALSE(c[1]->pressed());
    o[1]->SetActive(true);
    in.apply();
    EXPECT_TRUE(c[1]->pressed()) << "held through the intro: pressed as soon as it shows";
    // Hiding drops the hold; it does not come back pressed by itself while the key stays down.
    o[1]->SetActive(false);
    o[1]->SetActive(true);
    in.apply();
    EXPECT_FALSE(c[1]->pressed());
    // A release has to be applied first; only then does S count as a new press.
    in.key("S", false);
    in.apply();
    in.key("S", true);
    in.apply();
    EXPECT_TRUE(c[1]->pressed());
}

TEST_F(DrivingScreen, BackAndCameraKeysReachTheEnginesKeys) {
    KeyBindings b = KeyBindings::defaults();
    e.log().setEcho(false);
    // Gives the back action two keys, so the game sees Backspace as Escape.
    b.parse("back = Escape, Backspace", "keys.ini", e.log());
    DrivingInput in(e, b);
    in.key("Backspace", true);
    in.key("C", true);
    e.frame(16667);
    EXPECT_TRUE(e.input().GetKeyDown("Escape"));
    EXPECT_TRUE(e.input().GetKeyDown("C"));
    in.key("Escape", true);  // a second key of the same action does not press again
    // Escape is still down, so letting go of Backspace does not release the action.
    in.key("Backspace", false);
    e.frame(16667);
    EXPECT_FALSE(e.input().GetKeyDown("Escape"));
    EXPECT_TRUE(e.input().GetKey("Escape"));
    // C was never let go through key(); releaseAll must clear it as well.
    in.releaseAll();
    e.frame(16667);
    EXPECT_FALSE(e.input().GetKey("Escape"));
    EXPECT_FALSE(e.input().GetKey("C"));
}

TEST_F(DrivingScreen, TiltIsTheAccelerometerAndTheStickOrKeysAreTheSecondSteering) {
    DrivingInput in(e, KeyBindings::defaults());
    in.key("D", true);
    in.apply();
    EXPECT_EQ(e.input().steer(), 1.f);
    EXPECT_EQ(e.input().tilt(), 0.f) << "no accelerometer, no tilt";
    // D is still held and would steer +1, so -0.6 shows that the stick wins.
    in.setStick(-0.6f);
    in.apply();
    EXPECT_FLOAT_EQ(e.input().steer(), -0.6f) << "the stick before the keys";
    EXPECT_TRUE(c[3]->pressed()) << "the stick steers left too";
    in.setStick(0.1f);  // inside the dead zone
    // With D up as well, only the small stick value is left, and it must count as zero.
    in.key("D", false);
    in.setAccelerometerTilt(0.3f);
    in.apply();
    EXPECT_FLOAT_EQ(e.input().tilt(), 0.3f);
    EXPECT_EQ(e.input().steer(), 0.f);
    EXPECT_FALSE(c[3]->pressed());
}

} // namespace
} // namespace cl
