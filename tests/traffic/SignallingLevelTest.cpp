/*
 * Opens the authored signalling level in a bare engine and checks that its references and starting
 * states are in place. It runs one frame, then follows the wiring from the coach's lights to the
 * level controller, the HUD and the road volumes. Nothing is driven or judged here, so a failure
 * points at the scene's content or its loading.
 */
#include <gtest/gtest.h>

#include "level/GameControllerScript.h"
#include "platform/scene/SceneManager.h"
#include "signalling/CoachRig.h"
#include "traffic/LearningLevelChecks.h"
#include "traffic/TrafficController.h"

namespace cl::test {
namespace {

// The authored test level: its coach's lights are complete and wired, and the road's lights and
// checks are what the scenario script expects.
TEST(SignallingLevel, OpensWithTheCoachLightsAndTheRoadVolumesWired) {
    Rig r;
    r.e.store().SetString("Sound", "TRUE");
    std::string err;
    // Stops the test if the scene does not open, since the checks below need its objects.
    ASSERT_TRUE(r.e.scenes().openNow(r.e.contentPath("scenes/level_signalling.json"), false, 3, err)) << err;
    r.frames(1);
    GameObject* coach = r.e.findPath("Coach");
    ASSERT_NE(coach, nullptr);
    auto* lights = coach->GetComponent<LightController>();
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->leftInd.size(), 2u);
    EXPECT_EQ(lights->rightInd.size(), 2u);
    EXPECT_EQ(lights->frontLights.size(), 1u);
    EXPECT_TRUE(lights->DoubleIndicatorDashboard);
    ASSERT_EQ(lights->radioChatterClips.size(), 5u);
    // The right count is not enough, as an entry in the list can still be an empty reference.
    for (const auto& c : lights->radioChatterClips) EXPECT_TRUE(c);
    // The loop holds pointers to the clip fields, so each must be dereferenced to test the
    // reference itself.
    for (const auto* c : {&lights->reverseClip, &lights->brakeClip, &lights->windShieldClip, &lights->hornClip,
                          &lights->indicatorClip, &lights->lightsOnClip, &lights->parkClip})
        EXPECT_TRUE(*c);

    auto* gc = r.e.FindObjectOfType<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->playerLights, lights);
    EXPECT_EQ(lights->LeftIndImage, r.e.findPath("Canvas/HUD/LeftIndImage"));
    EXPECT_NE(r.e.FindWithTag("wiper"), nullptr);

    auto* green = r.e.findPath("GreenLight")->GetComponent<TrafficController>();
    auto* red = r.e.findPath("RedLight")->GetComponent<TrafficController>();
    EXPECT_EQ(green->trafficLightstate, TrafficLightState::green);
    EXPECT_EQ(red->trafficLightstate, TrafficLightState::red);
    EXPECT_TRUE(green->pointsController);
    EXPECT_EQ(r.e.findPath("IndicatorCheck")->GetComponent<LearningLevelChecks>()->typeOfLevelCheck,
              TypeOfLevelCheck::Indicators);
    EXPECT_EQ(r.e.findPath("StopSign")->GetComponent<LearningLevelChecks>()->typeOfLevelCheck,
              TypeOfLevelCheck::StopSign);
    // Matched only as far as "holds", so the rest of the message does not matter.
    EXPECT_FALSE(r.e.log().contains("LightController on 'Coach': radioChatterClips holds"));
}

} // namespace
} // namespace cl::test
