/*
 * Drives the coach in level 2, moves it off the world and checks where FallRecovery sets it down:
 * where it last stood, or at the spawn point when it never saw the coach stand. The fixture brings
 * the level into play first, because the coach has to drive before it can have a new place to go
 * back to.
 */
#include <gtest/gtest.h>

#include "level/FallRecovery.h"
#include "level/GameControllerScript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {
class Fall : public test::GameSession {
protected:
    void SetUp() override {
        open("2", settings());
        // The loading panel is gone by now and the intro still runs, so skipping it leads to
        // waiting for the engine, and the engine then starts play.
        seconds(3.2);
        gc().skipCutScene();
        gc().toggleEngine();
    }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    GameObject& coach() { return *gc().playerRef; }
};
} // namespace

TEST_F(Fall, AVehicleBelowTheWorldIsSetBackWhereItLastStood) {
    auto* accel = component<InputControl>("Canvas/Controls/Accelerator");
    accel->press();
    seconds(3.0);
    accel->release();
    const glm::vec3 stood = coach().transform().position();
    // The clock loses a whole 1 per second, so three seconds later it can be compared exactly with
    // clock - 3.
    const float clock = gc().presentLevelTimer;
    // Past the edge of the world, beyond its barriers, still moving.
    coach().transform().setPosition({1200.f, 2.f, stood.z});
    seconds(3.0);
    const glm::vec3 back = coach().transform().position();
    EXPECT_NEAR(back.x, stood.x, 0.5f);
    EXPECT_NEAR(back.z, stood.z, 0.5f);
    EXPECT_NEAR(back.y, stood.y, 0.3f) << "on its wheels, not in the ground";
    EXPECT_LT(glm::length(coach().GetComponent<Rigidbody>()->velocity()), 0.5f) << "at rest";
    EXPECT_GT(coach().transform().up().y, 0.99f);
    EXPECT_TRUE(active("Canvas/HUD/ImmedFeedback"));
    EXPECT_EQ(component<Text>("Canvas/HUD/ImmedFeedback")->text, "Back on the road");
    // The level's rules are untouched: still in play, the clock ran on, the coach still drives.
    EXPECT_EQ(gc().currentState, GameState::isGamePlay);
    EXPECT_EQ(gc().presentLevelTimer, clock - 3.f);
    accel->press();
    seconds(2.0);
    EXPECT_GT(gc().vehicle()->forwardSpeedKmh(), 10.f);
}

TEST_F(Fall, AVehicleThatNeverStoodIsSetDownAtTheSpawnPoint) {
    // A recovery that has not yet seen the coach stand, watching it drop below the world at once.
    component<FallRecovery>("GameController")->setEnabled(false);
    // The level's own recovery may already remember a place, so it is switched off; this new one
    // remembers none, and y = -20 makes it act within one frame.
    auto& watcher = e().createObject("Watcher").AddComponent<FallRecovery>();
    watcher._gameController = &gc();
    coach().transform().setPosition({1200.f, -20.f, 1200.f});
    frames(1);
    const glm::vec3 spawn = gc().instPoint->transform().position();
    EXPECT_NEAR(coach().transform().position().x, spawn.x, 0.05f);
    EXPECT_NEAR(coach().transform().position().z, spawn.z, 0.05f);
    EXPECT_GT(coach().transform().position().y, -1.f);
}
