// The three steering schemes on the shipped level test scene, played as the window plays them:
// the on-screen wheel dragged by a pointer, tilt, and keys as the second steering device.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/DrivingInput.h"
#include "frontend/UiLayout.h"
#include "level/GameControllerScript.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/SteeringWheelInput.h"
#include "platform/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

namespace cl {
namespace {

class Steering : public test::GameSession {
protected:
    // The level after its intro with the scheme stored by the settings, engine started.
    void start(int scheme) {
        openThroughStart([scheme](PrefsStore& st) { st.SetInt("Controls_Type", scheme); });
        e().scenes().LoadScene(2);
        frames(1);
        seconds(3.2);
        gc().skipCutScene();
        gc().toggleEngine();
        frames(1);
        ASSERT_EQ(gc().currentState, GameState::isGamePlay);
    }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    VehicleController& coach() { return *gc().vehicle(); }
    SteeringWheelInput& wheel() { return *component<SteeringWheelInput>("Canvas/Controls/SteeringWheel"); }
    void play(DrivingInput& in, int n) {
        for (int i = 0; i < n; ++i) {
            in.apply();
            frames(1);
        }
    }
    // A point on the wheel's rim at a clock bearing (degrees clockwise from twelve), in window
    // points of a 1280x720 window.
    glm::vec2 rim(float bearing) {
        const Rect r = RectTransform::rectOf(*find("Canvas/Controls/SteeringWheel"));
        const float a = glm::radians(bearing);
        return r.center() + 0.4f * r.width * glm::vec2(std::sin(a), -std::cos(a));
    }
};

TEST_F(Steering, TheWheelSchemeShowsTheWheelInPlaceOfTheSteeringButtons) {
    start(1);
    EXPECT_TRUE(active("Canvas/Controls/SteeringWheel"));
    EXPECT_FALSE(active("Canvas/Controls/SteerLeft"));
    EXPECT_FALSE(active("Canvas/Controls/SteerRight"));
    EXPECT_TRUE(active("Canvas/Controls/Accelerator"));
    EXPECT_EQ(component<Image>("Canvas/Controls/SteeringWheel/Rim")->picture, "steering_wheel.png");
    // Hidden with the controls (pause), back with them.
    gc().pauseGame();
    EXPECT_FALSE(active("Canvas/Controls/SteeringWheel"));
    gc().pauseElements(2);
    EXPECT_TRUE(active("Canvas/Controls/SteeringWheel"));
    // The drop-down back to buttons: the buttons return, the wheel goes.
    gc().ChangeControlType(0);
    frames(1);
    EXPECT_FALSE(active("Canvas/Controls/SteeringWheel"));
    EXPECT_TRUE(active("Canvas/Controls/SteerLeft"));
    EXPECT_TRUE(active("Canvas/Controls/SteerRight"));
}

TEST_F(Steering, DraggingTurnsTheWheelAndItSpringsBackWhenLetGo) {
    start(1);
    TouchRouter touch(e());
    touch.setScreen({1280.f, 720.f}, 1.f, 0.f);
    ASSERT_TRUE(touch.pointerDown(0, rim(0.f)));
    for (float b = 10.f; b <= 180.f; b += 10.f) touch.pointerMove(0, rim(b));  // half a turn clockwise
    frames(1);
    EXPECT_TRUE(coach().wheelTouched);
    EXPECT_NEAR(wheel().angle(), 180.f, 0.5f);
    EXPECT_NEAR(coach().steerInput(), 180.f / coach().maxWheelAngle, 1e-3f);
    EXPECT_NEAR(component<Image>("Canvas/Controls/SteeringWheel/Rim")->rotation, 180.f, 0.5f) << "drawn turned";
    // On round, past the lock: held at the lock.
    for (float b = 190.f; b <= 720.f; b += 10.f) touch.pointerMove(0, rim(b));
    frames(1);
    EXPECT_EQ(wheel().angle(), coach().maxWheelAngle);
    EXPECT_EQ(coach().steerInput(), 1.f);
    // Back the other way, then let go.
    for (float b = 710.f; b >= 0.f; b -= 10.f) touch.pointerMove(0, rim(b));
    frames(1);
    EXPECT_NEAR(wheel().angle(), coach().maxWheelAngle - 720.f, 0.5f);
    EXPECT_LT(coach().steerInput(), -0.5f);
    touch.pointerUp(0, rim(0.f));
    seconds(1.0);
    EXPECT_EQ(wheel().angle(), 0.f);
    EXPECT_FALSE(coach().wheelTouched);
    EXPECT_EQ(coach().steerInput(), 0.f);
}

TEST_F(Steering, KeysSteerInEveryScheme) {
    for (int scheme : {0, 1, 2}) {
        start(scheme);
        DrivingInput in(e(), KeyBindings::defaults());
        in.key("Right", true);
        play(in, 2);
        EXPECT_EQ(coach().steerInput(), 1.f) << scheme;
        in.key("Right", false);
        in.key("A", true);
        play(in, 2);
        EXPECT_EQ(coach().steerInput(), -1.f) << scheme;
        in.key("A", false);
        play(in, 2);
        EXPECT_EQ(coach().steerInput(), 0.f) << scheme;
    }
}

TEST_F(Steering, TiltFollowsTheAccelerometer) {
    start(2);
    EXPECT_FALSE(active("Canvas/Controls/SteerLeft"));
    EXPECT_FALSE(active("Canvas/Controls/SteeringWheel"));
    DrivingInput in(e(), KeyBindings::defaults());
    in.setAccelerometerTilt(-0.4f);
    play(in, 1);
    EXPECT_FLOAT_EQ(coach().steerInput(), -0.4f);
    in.setStick(0.9f);  // a gamepad beside it
    play(in, 1);
    EXPECT_FLOAT_EQ(coach().steerInput(), 0.5f);
}

} // namespace
} // namespace cl
