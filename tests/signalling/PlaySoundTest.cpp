/*
 * Calls the level controller's playSound codes and its forwarded light buttons, then looks for the
 * effect on the coach's lights, its named sounds and the wiper's animator. LevelRig adds the
 * controller and the wiper to the coach and runs one frame, so the controller is awake before a
 * test makes its first call. Each test, and each code in the bad-code loop, gets a rig of its own,
 * because the wiper and indicator calls toggle state.
 */
#include <gtest/gtest.h>

#include "level/GameControllerScript.h"
#include "platform/anim/Animator.h"
#include "signalling/CoachRig.h"

namespace cl::test {
namespace {

// The level controller with the coach as its authored vehicle, and a wiper tagged "wiper".
struct LevelRig : CoachRig {
    GameControllerScript* gc = nullptr;
    Animator* wiper = nullptr;

    LevelRig() {
        GameObject& w = child(*coach, "Wiper");
        w.setTag("wiper");
        wiper = &w.AddComponent<Animator>();
        // Starts disabled so that the first wiper code makes a visible change.
        wiper->setEnabled(false);

        GameObject& g = e.createObject("GameController");
        g.SetActive(false);  // fields first, then it wakes
        gc = &g.AddComponent<GameControllerScript>();
        gc->DontLoadENV = true;
        gc->playerRef = coach;
        g.SetActive(true);
        frames(1);
    }
};

TEST(LevelControllerPlaySound, CodesReachTheVehicleSounds) {
    LevelRig r;
    // The rig sets only playerRef, so this shows the controller found the lights itself; the calls
    // below depend on it.
    ASSERT_EQ(r.gc->playerLights, r.lights);
    r.gc->playSound(0);
    r.gc->playSound(1);
    r.gc->playSound(3);
    r.gc->playSound(4);
    EXPECT_EQ(r.sounds("reverseSound").size(), 1u);
    EXPECT_EQ(r.sounds("brakeSound").size(), 1u);
    EXPECT_EQ(r.sounds("hornSound").size(), 1u);
    EXPECT_EQ(r.sounds("radioChatter").size(), 1u);
    EXPECT_FALSE(r.e.log().contains("Wrong entry in playSound"));
}

TEST(LevelControllerPlaySound, WiperCodeTogglesSoundAndAnimation) {
    LevelRig r;
    r.gc->playSound(2);
    EXPECT_TRUE(r.gc->WiperMoment);
    EXPECT_TRUE(r.wiper->enabled());
    EXPECT_EQ(r.sounds("windShieldSound").size(), 1u);
    r.gc->playSound(2);
    EXPECT_FALSE(r.gc->WiperMoment);
    EXPECT_FALSE(r.wiper->enabled());
    EXPECT_TRUE(r.sounds("windShieldSound").empty());
}

TEST(LevelControllerPlaySound, OtherCodesOnlyLog) {
    // -1 and 5 lie just outside the accepted codes 0 to 4.
    for (int code : {-1, 5, 99}) {
        LevelRig r;
        const size_t children = r.coach->children().size();
        r.gc->playSound(code);
        EXPECT_TRUE(r.e.log().contains("Wrong entry in playSound")) << code;
        EXPECT_EQ(r.coach->children().size(), children) << code;
        EXPECT_FALSE(r.gc->WiperMoment);
    }
}

TEST(LevelControllerPlaySound, ForwardedIndicatorButtons) {
    LevelRig r;
    r.gc->leftInd();
    EXPECT_TRUE(r.lights->isLeft);
    r.gc->rightInd();
    EXPECT_TRUE(r.lights->isRight);
    r.gc->TurnOffIndicator();
    EXPECT_EQ(r.lights->indicatorState, IndState::None);
    r.gc->doubleInd();
    // Cancelling clears a left or right signal, but the hazard lights stay on.
    r.gc->TurnOffIndicator();
    EXPECT_TRUE(r.lights->isDouble);
    r.gc->frontLights();
    EXPECT_TRUE(r.lights->isLightOn);
}

} // namespace
} // namespace cl::test
