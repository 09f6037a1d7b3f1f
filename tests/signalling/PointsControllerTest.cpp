/*
 * Checks how the points controller judges the coach's lights and keeps the stored totals Tip and
 * TipMulti. A reward adds 100 to Tip and 1 to TipMulti, and a penalty takes the same amounts away;
 * both also set the feedback text and its colour. Each test builds the controller and then runs a
 * frame, since its start zeroes the totals and must come before the first judgement.
 */
#include <gtest/gtest.h>

#include "signalling/CoachRig.h"

namespace cl::test {
namespace {

// One row of the table: setup puts the lights into a state, judge is the member function called on
// the points controller, and reward picks both the expected colour and the sign of the totals.
struct JudgeCase {
    const char* name;
    void (*setup)(LightController&);
    void (PointsController::*judge)();
    const char* message;
    bool reward;
};

void nothing(LightController&) {}
void left(LightController& l) { l.leftIndOn(); }
void right(LightController& l) { l.rightIndOn(); }
void hazard(LightController& l) { l.doubleIndicators(); }
void lightsOn(LightController& l) { l.frontLightsToggle(); }

class PointsJudgements : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(PointsJudgements, ShowTheMessageInItsColourAndMoveTheTotals) {
    const JudgeCase& jc = GetParam();
    CoachRig r;
    Points p(r.e, r.lights);
    // Without the reset the test would read 400 or 200 instead of 100 or -100.
    r.e.store().SetInt("Tip", 300);  // reset by the points controller's start
    r.frames(1);
    jc.setup(*r.lights);
    (p.points->*jc.judge)();
    EXPECT_EQ(p.text->text, jc.message);
    EXPECT_EQ(p.text->color, jc.reward ? kGreen : kRed);
    EXPECT_TRUE(p.feedback->activeSelf());
    EXPECT_EQ(r.e.store().GetInt("Tip"), jc.reward ? 100 : -100);
    EXPECT_EQ(r.e.store().GetInt("TipMulti"), jc.reward ? 1 : -1);
}

// Hazard lights do not count as a left signal, nor a left signal as hazard lights. The row names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    PointsController, PointsJudgements,
    ::testing::Values(
        JudgeCase{"LeftOnLeft", left, &PointsController::LeftIndicatorUse, "Correct Indicator Usage", true},
        JudgeCase{"LeftOnRight", right, &PointsController::LeftIndicatorUse, "Wrong Indicator Usage", false},
        JudgeCase{"LeftOnHazard", hazard, &PointsController::LeftIndicatorUse, "Wrong Indicator Usage", false},
        JudgeCase{"RightOnRight", right, &PointsController::RightIndicatorUse, "Correct Indicator Usage", true},
        JudgeCase{"RightOnNone", nothing, &PointsController::RightIndicatorUse, "Wrong Indicator Usage", false},
        JudgeCase{"HazardOn", hazard, &PointsController::HazardLightsUse, "Hazard Indicator Usage", true},
        JudgeCase{"HazardOff", left, &PointsController::HazardLightsUse, "Hazard Lights Off", false},
        JudgeCase{"LightsOn", lightsOn, &PointsController::LightsONUse, "Lights ON", true},
        JudgeCase{"LightsOff", nothing, &PointsController::LightsONUse, "Lights OFF", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointsControllerTotals, PenaltiesMayTakeBothTotalsBelowZero) {
    CoachRig r;
    Points p(r.e, r.lights);
    r.frames(1);
    p.points->GrantTipPoints("a");
    p.points->PunishTipPoints("b");
    p.points->PunishTipPoints("c");
    p.points->GrantTipPoints("d");
    p.points->PunishTipPoints("e");
    // Tip runs 100, 0, -100, 0, -100 over the five calls, so it is not clamped at zero on the way.
    EXPECT_EQ(r.e.store().GetInt("Tip"), -100);
    EXPECT_EQ(r.e.store().GetInt("TipMulti"), -1);
    // The last message replaces the earlier one, colour included.
    EXPECT_EQ(p.text->text, "e");
    EXPECT_EQ(p.text->color, kRed);
}

TEST(PointsControllerTotals, StartResetsBothTotals) {
    CoachRig r;
    r.e.store().SetInt("Tip", -700);
    r.e.store().SetInt("TipMulti", 4);
    Points p(r.e, r.lights);
    r.frames(1);
    EXPECT_EQ(r.e.store().GetInt("Tip"), 0);
    EXPECT_EQ(r.e.store().GetInt("TipMulti"), 0);
}

} // namespace
} // namespace cl::test
