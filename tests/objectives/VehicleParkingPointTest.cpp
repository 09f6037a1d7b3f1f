/*
 * Checks which events a parking point raises, in what order and when, as the coach enters, stays
 * and leaves. The rig subscribes to the point's events before the first frame and appends each
 * name to a journal; a test moves the coach, advances time and takes the journal, which empties it
 * for the next step. The delayed variant is also checked for its later event and for placing an
 * object on the point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/BayRig.h"
#include "objectives/VehicleParkingPoint.h"
#include "objectives/VehicleParkingPointDelayed.h"

using namespace cl;
using cl::test::BayRig;

namespace {

// A parking point of the bay's size in the bay rig's level, its events written to a journal
// with the game time they were raised at.
template <class P>
struct PointRig : BayRig {
    P* point = nullptr;
    std::vector<std::string> journal;

    // Everything is set and subscribed before a frame runs, so no event can be missed.
    explicit PointRig(float delayTime, bool reverse = false) {
        GameObject& o = e.createObject("ParkingPoint");
        o.transform().setPositionAndRotation({0.f, 0.f, 0.f}, yawDegrees(0.f));
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(8.f, 4.f, 30.f);
        point = &o.AddComponent<P>();
        point->desiredTag = "Player";
        point->DelayTime = delayTime;
        point->reverseParking = reverse;
        listen(point->_OnParkingStart, "start");
        listen(point->IncorrectParking, "incorrect");
        listen(point->_OnParkingFailed, "failed");
        listen(point->_OnParkingComplete, "complete");
    }
    // The listener keeps this rig's address and its own copy of the name, so a rig must not be
    // copied or moved once it is built.
    void listen(Event& ev, std::string name) {
        ev.AddListener([this, name](const Arg&) { journal.push_back(name); });
    }
    // Hands over the journal and leaves it empty, so each check sees only what was raised since
    // the one before.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Names = std::vector<std::string>;

// One point goes through a refusal, a completed parking and the exits after both. An exit raises
// the failed event in either case, so a listener cannot take it to mean that a hold was broken
// off.
TEST(VehicleParkingPoint, RaisesItsEventsInOrderAndFailsOnEveryTaggedExit) {
    PointRig<VehicleParkingPoint> r(1.f, true);
    r.frames(2);
    r.place(BayRig::kFrontIn, 0.f);  // forwards into a reverse point: refused
    r.frames(3);
    EXPECT_EQ(r.take(), Names{"incorrect"});
    EXPECT_FALSE(r.point->startTimer);
    EXPECT_FALSE(r.chimed());
    r.place(BayRig::kOut);
    r.frames(3);
    EXPECT_EQ(r.take(), Names{"failed"});  // after a refused entry too

    r.place(BayRig::kFrontIn, 180.f);  // backed in
    r.frames(3);
    EXPECT_EQ(r.take(), Names{"start"});
    EXPECT_TRUE(r.point->startTimer);
    EXPECT_TRUE(r.chimed());
    r.seconds(1.0);
    EXPECT_EQ(r.take(), Names{"complete"});
    EXPECT_TRUE(r.e.log().contains("Next Objective"));
    // Completion leaves the timer standing; it is the exit below that sets it back to 0.
    EXPECT_GE(r.point->timer, 1.f);
    r.place(BayRig::kOut);  // driving away after a completed parking
    r.frames(3);
    EXPECT_EQ(r.take(), Names{"failed"});
    EXPECT_EQ(r.point->timer, 0.f);
}

// Two stays of 0.75 s would make 1.5 s if they were added together, well past the hold time of 1
// s. The second stay must raise only its start until the further half second is over.
TEST(VehicleParkingPoint, ExitDuringTheHoldFailsAndTheNextEntryStartsFromZero) {
    PointRig<VehicleParkingPoint> r(1.f);
    r.frames(2);
    r.place(BayRig::kFrontIn);
    r.frames(3);
    r.seconds(0.75);
    r.place(BayRig::kOut);
    r.frames(3);
    EXPECT_EQ(r.take(), (Names{"start", "failed"}));
    r.place(BayRig::kFrontIn);
    r.frames(3);
    r.seconds(0.75);
    EXPECT_EQ(r.take(), Names{"start"});  // 0.75 s is not yet the hold time
    r.seconds(0.5);
    EXPECT_EQ(r.take(), Names{"complete"});
}

TEST(VehicleParkingPoint, ZeroDelayCompletesOnTheFirstUpdateAfterEntry) {
    PointRig<VehicleParkingPoint> r(0.f);
    r.frames(2);
    r.place(BayRig::kFrontIn);
    // Stops at the first frame that raises anything, so finding both names below means that start
    // and completion came in the same frame.
    for (int n = 0; n < 4 && r.journal.empty(); ++n) r.frames(1);
    EXPECT_EQ(r.take(), (Names{"start", "complete"}));
}

TEST(VehicleParkingPoint, ASecondTaggedEntryRaisesStartButDoesNotRestartTheHold) {
    PointRig<VehicleParkingPoint> r(1.f);
    r.frames(2);
    r.place(BayRig::kFrontIn);
    for (int n = 0; n < 4 && r.journal.empty(); ++n) r.frames(1);
    r.frames(31);  // half a second held
    r.place(BayRig::kBothIn);
    r.frames(3);
    EXPECT_EQ(r.take(), (Names{"start", "start"}));
    // Counting the entry frame, 1 + 31 + 3 + 29 makes 64 frames, exactly 1 s. A hold restarted by
    // the second box would have reached only about half of that.
    r.frames(29);  // one second since the first entry
    EXPECT_EQ(r.take(), Names{"complete"});
}

TEST(VehicleParkingPointDelayed, TheDelayedEventFollowsEvenAfterTheVehicleLeft) {
    PointRig<VehicleParkingPointDelayed> r(1.f);
    r.point->FurtherDelay = 2.f;
    // The value -1 means not raised yet, and the loop below runs on it.
    std::int64_t completedAt = -1, delayedAt = -1;
    r.point->_OnParkingComplete.AddListener([&](const Arg&) { completedAt = r.e.time().timeUs; });
    r.point->_OnParkingCompleteDelayed.AddListener([&](const Arg&) {
        r.journal.push_back("delayed");
        delayedAt = r.e.time().timeUs;
    });
    r.frames(2);
    r.enterAt(BayRig::kBothIn);
    while (completedAt < 0 && r.e.time().frameCount < 500) r.frames(1);
    r.place(BayRig::kOut);  // leaves at once
    r.seconds(3.0);
    // The coach's two tagged boxes enter and leave together, hence the pairs of start and failed.
    // The exit does not call off the pending event.
    EXPECT_EQ(r.take(), (Names{"start", "start", "complete", "failed", "failed", "delayed"}));
    EXPECT_EQ(delayedAt - completedAt, 2000000);
}

TEST(VehicleParkingPointDelayed, MoveAndRotateToThisPutsTheObjectExactlyOnThePoint) {
    PointRig<VehicleParkingPointDelayed> r(1.f);
    // Uneven values and a turn, so a coach left at its old pose could not match by chance.
    r.point->transform().setPositionAndRotation({12.5f, 0.25f, -7.f}, yawDegrees(33.f));
    std::string error;
    // Goes through the call by name, with the object wrapped as an argument, so the operation's
    // registration is tested along with its effect.
    ASSERT_TRUE(r.e.callOperation(*r.point, "MoveAndRotateToThis", Arg(Ref<GameObject>(r.coach)), &error)) << error;
    EXPECT_EQ(r.coach->transform().position(), r.point->transform().position());
    EXPECT_EQ(r.coach->transform().rotation(), r.point->transform().rotation());
    r.point->MoveAndRotateToThis(nullptr);  // nothing to move
}

} // namespace
