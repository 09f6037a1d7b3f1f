#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/BayRig.h"
#include "objectives/ReverseEntry.h"

using namespace cl;
using cl::test::BayRig;

namespace {

TEST(ReverseEntryAngle, MeasuresFromTheBaysBackwardDirection) {
    Engine e;
    GameObject& bay = e.createObject("Bay");
    GameObject& car = e.createObject("Car");
    struct Case {
        float bayYaw, carYaw, angle;
        bool passes;
    };
    const Case cases[] = {
        {0.f, 180.f, 0.f, true},             // backed straight in
        {0.f, 224.9f, 44.9f, true},          // just inside the limit
        {0.f, 135.1f, 44.9f, true},          // on the other side
        {0.f, 225.f, 45.f, false},           // the limit itself fails
        {0.f, 135.f, 45.f, false},
        {0.f, 0.f, 180.f, false},            // driven in forwards
        {90.f, 270.f - 44.9f, 44.9f, true},  // a turned bay
        {90.f, 90.f, 180.f, false},
    };
    for (const Case& c : cases) {
        bay.transform().setRotation(yawDegrees(c.bayYaw));
        car.transform().setRotation(yawDegrees(c.carYaw));
        const float a = reverseEntryAngle(bay.transform(), car.transform());
        EXPECT_NEAR(a, c.angle, 1e-4f) << c.bayYaw << " / " << c.carYaw;
        EXPECT_EQ(reverseEntryPasses(a), c.passes) << c.bayYaw << " / " << c.carYaw;
    }
}

TEST(FinalDestination, EntryDirectionDecidesBetweenHoldAndReversePrompt) {
    struct Case {
        bool reverse;
        float yaw;  // the coach's heading; the bay's forward is 0
        bool holds;
    };
    const Case cases[] = {
        {false, 0.f, true},  {false, 180.f, true}, {false, 90.f, true},  // any way into a plain bay
        {true, 135.1f, true}, {true, 180.f, true},                         // backed in: A = 44.9, 0
        {true, 135.f, false}, {true, 0.f, false},                          // A = 45, 180
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reverse " << c.reverse << ", yaw " << c.yaw);
        BayRig r;
        FinalDestination& fd = r.bay(c.reverse, 2.f);
        r.settle();
        r.enterAt(BayRig::kBothIn, c.yaw);
        EXPECT_EQ(fd.startTimer, c.holds);
        EXPECT_EQ(r.parkImg->activeSelf(), c.holds);
        EXPECT_EQ(r.reverseImg->activeSelf(), !c.holds);
        EXPECT_EQ(r.chimed(), c.holds);
        r.seconds(3.0);
        EXPECT_EQ(r.clears(), c.holds ? 1 : 0);
        // Leaving hides both prompts, whichever was shown.
        r.place(BayRig::kOut);
        r.frames(3);
        EXPECT_FALSE(r.parkImg->activeSelf());
        EXPECT_FALSE(r.reverseImg->activeSelf());
    }
}

TEST(FinalDestination, HoldCompletesOnTheFirstFrameAtOrPastTheHoldTime) {
    struct Case {
        std::int64_t frameUs;
        float timeToClear;
        int frames;  // frames of holding, the entry frame included
    };
    const Case cases[] = {
        {15625, 1.f, 64},      // 64 x 1/64 s is exactly 1 s: that frame completes
        {15625, 5.f, 320},
        {16667, 1.f, 60},      // 59 frames are 0.983 s, 60 are 1.00002 s
        {10000, 0.995f, 100},  // up to one frame late, never early
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameUs << " us frames, hold " << c.timeToClear << " s");
        BayRig r;
        FinalDestination& fd = r.bay(false, c.timeToClear);
        r.e.frames(int(1250000 / c.frameUs), c.frameUs);  // past the delayed start
        r.place(BayRig::kBothIn);
        for (int n = 0; n < 4 && !r.parkImg->activeSelf(); ++n) r.e.frame(c.frameUs);
        ASSERT_TRUE(fd.startTimer);
        int held = 1;
        while (r.clears() == 0 && held < 2 * c.frames) r.e.frame(c.frameUs), ++held;
        EXPECT_EQ(held, c.frames);
        EXPECT_EQ(r.gc->currentState, GameState::isLevelClear);
        EXPECT_TRUE(r.clearPanel->activeSelf());
        EXPECT_FALSE(fd.startTimer);
        EXPECT_GE(fd.timer, c.timeToClear);  // completion leaves the timer where it is
        EXPECT_TRUE(r.e.log().contains("Next Objective"));
    }
}

TEST(FinalDestination, LeavingRestartsTheHoldFromZero) {
    BayRig r;
    FinalDestination& fd = r.bay(false, 5.f);
    r.settle();
    r.enterAt(BayRig::kBothIn);
    r.seconds(4.0);
    r.place(BayRig::kOut);
    r.frames(3);
    EXPECT_FALSE(fd.startTimer);
    EXPECT_EQ(fd.timer, 0.f);
    EXPECT_FALSE(r.parkImg->activeSelf());
    r.enterAt(BayRig::kBothIn);
    EXPECT_EQ(1 + r.framesToNextClear(400), 320);  // a full 5 s after the second entry
}

TEST(FinalDestination, HoldStandsStillWhilePaused) {
    BayRig r;
    FinalDestination& fd = r.bay(false, 1.f);
    r.settle();
    r.enterAt(BayRig::kBothIn);
    r.frames(31);  // half a second with the entry frame
    r.e.time().timeScale = 0.f;
    r.seconds(10.0);
    EXPECT_EQ(r.clears(), 0);
    EXPECT_TRUE(fd.startTimer);
    r.e.time().timeScale = 1.f;
    EXPECT_EQ(r.framesToNextClear(64), 32);  // the other half second
}

TEST(FinalDestination, TheDelayedStartCancelsAHoldBegunInTheFirstSecond) {
    BayRig r;
    FinalDestination& fd = r.bay(false, 5.f);
    r.place(BayRig::kBothIn);  // the coach spawns inside the bay
    r.seconds(0.5);
    EXPECT_TRUE(fd.startTimer);
    r.seconds(0.75);
    EXPECT_FALSE(fd.startTimer);
    EXPECT_EQ(fd.timer, 0.f);
    EXPECT_EQ(fd.player.get(), r.coach);
    r.seconds(10.0);
    EXPECT_EQ(r.clears(), 0);  // staying inside does not count: leave and come back
    r.place(BayRig::kOut);
    r.frames(3);
    r.enterAt(BayRig::kBothIn);
    EXPECT_EQ(1 + r.framesToNextClear(400), 320);
}

TEST(FinalDestination, DoesNotLatchACompletedBayClearsAgain) {
    BayRig r;
    r.bay(false, 1.f);
    r.settle();
    r.enterAt(BayRig::kFrontIn);
    r.seconds(1.5);
    ASSERT_EQ(r.clears(), 1);
    // The rear box enters with nothing having left: the timer is still past the hold time.
    r.place(BayRig::kBothIn);
    EXPECT_GE(r.framesToNextClear(4), 1);
    EXPECT_EQ(r.clears(), 2);
    // A later clear even after the level was lost (the coach coasting in after the timer).
    r.gc->gameOver();
    r.place(BayRig::kOut);
    r.frames(3);
    r.enterAt(BayRig::kBothIn);
    EXPECT_EQ(1 + r.framesToNextClear(100), 64);
    EXPECT_EQ(r.gc->currentState, GameState::isLevelClear);
}

TEST(FinalDestination, TheFirstTaggedColliderToLeaveCancelsTheHold) {
    BayRig r;
    FinalDestination& fd = r.bay(false, 1.f);
    r.settle();
    r.enterAt(BayRig::kFrontIn);
    r.place(BayRig::kBothIn);
    r.frames(8);
    r.place(BayRig::kRearIn);  // the front box leaves, the rear one is still inside
    r.frames(3);
    EXPECT_FALSE(fd.startTimer);
    EXPECT_EQ(fd.timer, 0.f);
    EXPECT_FALSE(r.parkImg->activeSelf());
    r.seconds(5.0);
    EXPECT_EQ(r.clears(), 0);
    // Only a new tagged entry resumes it, from 0.
    r.enterAt(BayRig::kBothIn);
    EXPECT_EQ(1 + r.framesToNextClear(100), 64);
}

TEST(FinalDestination, OtherTagsAreIgnored) {
    BayRig r;
    FinalDestination& fd = r.bay(false, 1.f);
    for (GameObject* o : {r.coach, r.front, r.rear}) o->setTag("Traffic");
    r.settle();
    r.enterAt(BayRig::kBothIn);
    r.seconds(2.0);
    EXPECT_FALSE(fd.startTimer);
    EXPECT_FALSE(r.parkImg->activeSelf());
    EXPECT_EQ(r.clears(), 0);
}

TEST(FinalDestination, ClosingCutscenePosesTheCoachAndClearsAfterTheDelay) {
    BayRig r;
    FinalDestination& fd = r.bay(false, 1.f);
    GameObject& finalPose = r.e.createObject("TruckFinalPosition");
    finalPose.transform().setPositionAndRotation({30.f, 0.f, 60.f}, yawDegrees(90.f));
    GameObject& marker = r.e.createObject("CutsceneProp");
    marker.SetActive(false);
    GameObject& cs = r.e.createObject("ClosingCutscene");
    auto& cut = cs.AddComponent<Cutscene>();
    CutsceneStep show;
    show.kind = CutsceneStepKind::Activate;
    show.target = &marker;
    cut.steps = {show};
    cut.duration = 4.f;
    fd.isCutsceneRequired = true;
    fd.invoketym = 3.f;
    fd.cutscene = &cut;
    fd.truckFinalPosition = &finalPose;
    std::vector<GameState> statesAtEvent;
    fd._OnParkingComplete.AddListener([&](const Arg&) { statesAtEvent.push_back(r.gc->currentState); });

    r.settle();
    r.enterAt(BayRig::kBothIn);
    r.frames(63);  // the completing frame
    EXPECT_FALSE(fd.startTimer);
    EXPECT_TRUE(r.e.log().contains("Next Objective"));
    EXPECT_EQ(r.coach->transform().position(), finalPose.transform().position());
    EXPECT_EQ(r.coach->transform().rotation(), finalPose.transform().rotation());
    EXPECT_TRUE(cut.isPlaying());
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(r.clears(), 0);
    EXPECT_EQ(r.framesToNextClear(400), 3 * 64);  // 3 s of game time after the completing frame
    // The authored event runs just before the level clear.
    ASSERT_EQ(statesAtEvent.size(), 1u);
    EXPECT_NE(statesAtEvent[0], GameState::isLevelClear);
    EXPECT_EQ(r.gc->currentState, GameState::isLevelClear);
}

} // namespace
