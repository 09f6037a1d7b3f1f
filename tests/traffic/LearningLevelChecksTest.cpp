/*
 * Checks the road volumes that reward the player for signalling or stopping. Each test sets the
 * lights or the speed, drives the coach into the volume and reads the tip total, the feedback and
 * whether the check object is still active. An indicator check judges at the moment of entry,
 * while a stop check goes on watching the speed as long as the coach is inside. A rewarded check
 * switches itself off, so it pays once; the kinds without a rule only record the vehicle's lights
 * and controller.
 */
#include <gtest/gtest.h>

#include "signalling/CoachRig.h"
#include "traffic/LearningLevelChecks.h"

namespace cl::test {
namespace {

using K = TypeOfLevelCheck;

// A check volume on the road at the origin; the coach (with its vehicle controller, speed set by
// hand: the engine is off, so the controller leaves it alone) waits 50 m away.
struct CheckRig : CoachRig {
    GameObject* checkObj = nullptr;
    LearningLevelChecks* check = nullptr;
    VehicleController* ctrl = nullptr;
    std::unique_ptr<Points> points;

    explicit CheckRig(K kind) {
        ctrl = makeSolid();
        // The volume reaches 3 m either side of the origin, so the first frame runs with the coach
        // well outside and no entry happens before a test has set its lights or speed.
        moveTo({0.f, 0.f, -50.f});
        points = std::make_unique<Points>(e, lights);
        checkObj = &e.createObject("Check");
        auto& box = checkObj->AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(6.f);
        check = &checkObj->AddComponent<LearningLevelChecks>();
        check->typeOfLevelCheck = kind;
        // Set before the first frame, because a check that starts without a points controller logs
        // that it cannot reward.
        check->pointsController = points->points;
        frames(1);
    }
};

// The last field is the mode expected after entry: a reward cancels a left or right signal but
// leaves the hazard lights on.
struct IndicatorCase {
    const char* name;
    const char* presses;  // L, R, H before entering
    bool rewarded;
    IndState after;
};

class IndicatorCheck : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(IndicatorCheck, RewardsAnyIndicatorModeOnEntry) {
    const IndicatorCase& c = GetParam();
    CheckRig r(K::Indicators);
    // Presses are applied in order, and a second press of the same side cancels the first, so "LL"
    // enters with no indicator on.
    for (const char* p = c.presses; *p; ++p) {
        if (*p == 'L') r.lights->leftIndOn();
        if (*p == 'R') r.lights->rightIndOn();
        if (*p == 'H') r.lights->doubleIndicators();
    }
    r.enter();
    EXPECT_EQ(r.tip(), c.rewarded ? 100 : 0);
    EXPECT_EQ(r.points->feedback->activeSelf(), c.rewarded);  // no penalty message either
    if (c.rewarded) {
        EXPECT_EQ(r.points->text->text, "Indicator Used +100");
        EXPECT_EQ(r.points->text->color, kGreen);
    }
    // An unrewarded check stays active, which lets the player try again.
    EXPECT_EQ(r.checkObj->activeSelf(), !c.rewarded);
    EXPECT_EQ(r.lights->indicatorState, c.after);
    // The vehicle is recorded on entry whether or not it earns a reward.
    EXPECT_EQ(r.check->lightController, r.lights);
    EXPECT_EQ(r.check->carControllerV2, r.ctrl);
}

INSTANTIATE_TEST_SUITE_P(LearningLevelChecks, IndicatorCheck,
                         ::testing::Values(IndicatorCase{"None", "", false, IndState::None},
                                           IndicatorCase{"Left", "L", true, IndState::None},
                                           IndicatorCase{"Right", "R", true, IndState::None},
                                           IndicatorCase{"HazardStaysOn", "H", true, IndState::DoubleInd},
                                           IndicatorCase{"LeftCancelled", "LL", false, IndState::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LearningLevelChecksIndicator, JudgesEachEntryAfreshUntilRewarded) {
    CheckRig r(K::Indicators);
    r.enter();
    r.lights->leftIndOn();  // switched on inside: no reward until the next entry
    r.frames(20);
    EXPECT_EQ(r.tip(), 0);
    r.leave();
    r.enter();
    EXPECT_EQ(r.tip(), 100);
    EXPECT_FALSE(r.checkObj->activeSelf());
    // A switched-off check hears nothing more.
    r.lights->rightIndOn();
    r.leave();
    r.enter();
    EXPECT_EQ(r.tip(), 100);
    // A live check would have rewarded this entry and cancelled the signal, so the right indicator
    // still being on shows that no judgement took place.
    EXPECT_TRUE(r.lights->isRight);
}

TEST(LearningLevelChecksIndicator, FindsTheLightsFromAnyPlayerColliderOfTheVehicle) {
    CheckRig r(K::Indicators);
    // Only a child body part reaches the volume; the lights sit on the root.
    GameObject& nose = r.child(*r.coach, "Nose");
    nose.setTag("Player");
    nose.transform().setLocalPosition({0.f, 0.f, 20.f});
    nose.AddComponent<BoxCollider>().size = glm::vec3(1.f);
    r.lights->rightIndOn();
    // The nose sits 20 m ahead of the root, so its centre lands at -20 + 20 = 0, the middle of the
    // volume.
    r.moveTo({0.f, 0.f, -20.f});
    r.frames(2);
    EXPECT_EQ(r.tip(), 100);
    EXPECT_EQ(r.check->lightController, r.lights);
}

struct StopCase {
    const char* name;
    float speed;
    bool rewarded;
};

class StopCheck : public ::testing::TestWithParam<StopCase> {};

// The limit is inclusive: a speed of 1 earns the reward and 1.01 does not.
TEST_P(StopCheck, RewardsAReportedSpeedOfAtMostOne) {
    const StopCase& c = GetParam();
    CheckRig r(K::StopSign);
    r.ctrl->speed = c.speed;
    r.enter();
    // Staying inside for ten frames shows that a speed over the limit is still refused when the
    // check keeps looking.
    r.frames(10);
    EXPECT_EQ(r.tip(), c.rewarded ? 100 : 0);
    EXPECT_EQ(r.checkObj->activeSelf(), !c.rewarded);
    if (c.rewarded) {
        EXPECT_EQ(r.points->text->text, "Stopped Vehicle +100");
    }
}

INSTANTIATE_TEST_SUITE_P(LearningLevelChecks, StopCheck,
                         ::testing::Values(StopCase{"Standing", 0.f, true}, StopCase{"ExactlyOne", 1.f, true},
                                           StopCase{"JustOver", 1.01f, false}, StopCase{"Rolling", 12.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LearningLevelChecksStop, StoppingInsideLaterIsRewardedOnceRollingThroughIsNot) {
    CheckRig r(K::StopSign);
    // Too fast for the whole first pass, which must neither pay nor use up the check.
    r.ctrl->speed = 20.f;
    r.enter();
    r.leave();
    EXPECT_EQ(r.tip(), 0);
    EXPECT_TRUE(r.checkObj->activeSelf());
    r.enter();
    r.frames(10);
    r.ctrl->speed = 0.5f;  // comes to a halt inside
    r.frames(10);
    EXPECT_EQ(r.tip(), 100);
    // A reward repeated on a later frame inside would leave 2 here and 200 in the tip total.
    EXPECT_EQ(r.e.store().GetInt("TipMulti"), 1);
    EXPECT_FALSE(r.checkObj->activeSelf());
}

TEST(LearningLevelChecksStop, TwoPlayerCollidersInsideRewardOnce) {
    CheckRig r(K::StopSign);
    GameObject& rear = r.child(*r.coach, "RearBody");
    rear.setTag("Player");
    // Only 1 m behind the root, so this second "Player" collider is in the volume along with the
    // coach's own; paying per collider would give 200.
    rear.transform().setLocalPosition({0.f, 0.f, -1.f});
    rear.AddComponent<BoxCollider>().size = glm::vec3(1.f);
    r.ctrl->speed = 0.f;
    r.enter();
    r.frames(5);
    EXPECT_EQ(r.tip(), 100);
}

class RuleLessCheck : public ::testing::TestWithParam<K> {};

TEST_P(RuleLessCheck, OnlyRecordsTheVehicle) {
    CheckRig r(GetParam());
    // Hazard lights on and a speed of zero would satisfy both the indicator and the stop rule, so
    // a kind that wrongly used either would pay.
    r.lights->doubleIndicators();
    r.ctrl->speed = 0.f;
    r.enter();
    r.frames(20);
    r.leave();
    EXPECT_EQ(r.tip(), 0);
    EXPECT_TRUE(r.checkObj->activeSelf());
    EXPECT_EQ(r.check->lightController, r.lights);
    EXPECT_EQ(r.check->carControllerV2, r.ctrl);
    EXPECT_TRUE(r.lights->isDouble);
}

INSTANTIATE_TEST_SUITE_P(LearningLevelChecks, RuleLessCheck,
                         ::testing::Values(K::TrafficLights, K::SpeedLimit, K::PickingPassengers,
                                           K::DroppingPassengers));

TEST(LearningLevelChecksGuards, IgnoresOtherTagsAndNamesAMissingPointsController) {
    CheckRig r(K::Indicators);
    // Everything else is set up for a reward, so the tag alone makes the check ignore the coach.
    r.coach->setTag("Vehicle");
    r.lights->leftIndOn();
    r.enter();
    EXPECT_EQ(r.tip(), 0);
    EXPECT_FALSE(r.check->lightController);

    Rig fresh;
    GameObject& o = fresh.e.createObject("StopHere");
    o.AddComponent<LearningLevelChecks>().typeOfLevelCheck = K::StopSign;
    // The missing reference is reported by the first frame, with no vehicle needed.
    fresh.frames(1);
    EXPECT_TRUE(fresh.e.log().contains("LearningLevelChecks on 'StopHere': no pointsController; this check cannot reward"));
}

} // namespace
} // namespace cl::test
