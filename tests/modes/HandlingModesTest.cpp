/*
 * Drives the level with a handling behaviour inserted into its scene and checks what the player's
 * controls then do to the coach. openWith has to run first, because the other helpers look up
 * objects in the opened level. Tests press the on-screen inputs, let time pass and read the
 * vehicle's inputs or its speed. They also undo the behaviour's settings from outside and step one
 * frame, which shows that it applies them again while the level runs.
 */
#include <gtest/gtest.h>

#include "level/GameControllerScript.h"
#include "modes/InvertedControls.h"
#include "modes/NoBrakesControl.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/InputControl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {
// The level test scene with one handling behaviour added to the level controller's object.
class Handling : public test::GameSession {
protected:
    // The edit works on the scene's text: it puts a complete component object in front of the
    // controller's own, so both sit on the same GameObject. The replacement must end with the text
    // it replaced, or the controller's remaining fields would belong to the wrong component.
    void openWith(const std::string& type) {
        openThroughStart();
        openLevelWith({{"\"type\": \"GameControllerScript\",",
                        "\"type\": \"" + type + "\"}, {\"type\": \"GameControllerScript\","}});
        // The cut scene is skipped before the engine is switched on; the extra frame lets the
        // added behaviour act before the test looks.
        gc().skipCutScene();
        gc().toggleEngine();
        frames(1);
    }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    VehicleController& vehicle() { return *gc().vehicle(); }
    InputControl* input(const char* n) { return component<InputControl>(std::string("Canvas/Controls/") + n); }
    Button* button(const char* n) { return component<Button>(std::string("Canvas/Controls/") + n); }
    glm::vec3 velocity() { return gc().playerRef->GetComponent<Rigidbody>()->velocity(); }
    // Signed speed along the coach's nose, so reversing reads negative whichever way the road
    // runs.
    float forwardSpeed() { return glm::dot(velocity(), gc().playerRef->transform().forward()); }
};
} // namespace

TEST_F(Handling, NoBrakesTakesBrakeAndHandbrakeAway) {
    openWith("NoBrakesControl");
    EXPECT_FALSE(button("Brake")->interactable);
    EXPECT_FALSE(button("Handbrake")->interactable);
    EXPECT_FALSE(input("Brake")->enabled());
    EXPECT_TRUE(button("Accelerator")->interactable);
    // Up to speed, then the brake: the coach rolls on as if nothing were pressed.
    ASSERT_TRUE(input("Accelerator")->press());
    seconds(3.0);
    input("Accelerator")->release();
    const float before = forwardSpeed();
    input("Brake")->press();
    input("Handbrake")->press();
    EXPECT_FALSE(input("Brake")->pressed());
    seconds(1.0);
    // A fifth of the speed may go to ordinary rolling losses in that second.
    EXPECT_GT(forwardSpeed(), before * 0.8f);
    // Made usable from elsewhere: taken away again on the next frame.
    button("Handbrake")->interactable = true;
    input("Brake")->setEnabled(true);
    frames(1);
    EXPECT_FALSE(button("Handbrake")->interactable);
    EXPECT_FALSE(input("Brake")->enabled());
    // A pause does not give the brake back.
    gc().pauseGame();
    gc().pauseElements(2);
    frames(1);
    EXPECT_FALSE(button("Brake")->interactable);
}

TEST_F(Handling, InvertedSwapsPedalsAndSteering) {
    openWith("InvertedControls");
    EXPECT_TRUE(vehicle().invertedControls);
    ASSERT_TRUE(input("Accelerator")->press());
    seconds(2.0);
    input("Accelerator")->release();
    // Half a metre per second backwards is asked for, so jitter of a resting coach cannot pass as
    // reversing.
    EXPECT_LT(forwardSpeed(), -0.5f) << "the accelerator acts as the brake: from rest it reverses";
    // Cleared from elsewhere: set again on the next frame.
    vehicle().invertedControls = false;
    frames(1);
    EXPECT_TRUE(vehicle().invertedControls);
    ASSERT_TRUE(input("SteerLeft")->press());
    frames(1);
    EXPECT_GT(vehicle().steerInput(), 0.f) << "left steers right";
    // The button is let go before tilt takes over, so the next steering value comes from the tilt
    // alone.
    input("SteerLeft")->release();
    gc().ChangeControlType(2);
    e().input().setTilt(-1.f);
    frames(1);
    EXPECT_GT(vehicle().steerInput(), 0.f) << "tilting left steers right too";
    ASSERT_TRUE(input("Brake")->press());
    frames(1);
    EXPECT_GT(vehicle().throttleInput(), 0.f) << "the brake drives";
}
