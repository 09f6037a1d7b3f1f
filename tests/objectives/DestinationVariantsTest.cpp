/*
 * Checks the variants of the parking bay by driving the coach into a trigger volume in a stepped
 * engine and reading what the variant switched on or off. Each test builds its own rig, so no
 * state passes between tests. The bay tests set the variant's fields, run a frame so the
 * components can start, then place the coach and advance game time to just before or just after a
 * deadline. The airport stop reuses the same volume and adds the objects and helper scripts that
 * its completion reaches.
 */
#include <gtest/gtest.h>

#include "objectives/BayRig.h"
#include "objectives/FinalDestination1.h"
#include "objectives/FinalDestinationhilliBus.h"
#include "objectives/destinationAnimation.h"
#include "objectives/remove_arrowpointers.h"
#include "objectives/subObjective.h"
#include "objectives/subObjectiveAnimationActivate.h"
#include "platform/anim/ActorTrack.h"
#include "platform/render/MinimapMarker.h"

using namespace cl;
using cl::test::BayRig;

namespace {

// The bay rig with a variant in place of the plain bay: an 8 x 4 x 30 m volume at the origin,
// its sign and two markers.
struct VariantRig : BayRig {
    // Both stay empty until variant() has run; the tests read them to see what the bay did to its
    // sign and markers.
    GameObject* sign = nullptr;
    std::vector<GameObject*> cubes;

    // Wires the fields the variants share before any frame has run. The sign starts hidden, so a
    // test that finds it shown knows the bay did it. Whatever else a type needs must be set by the
    // caller before it advances the engine.
    template <class T>
    T& variant(bool reverse = false) {
        GameObject& o = e.createObject("Bay");
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(8.f, 4.f, 30.f);
        auto& v = o.AddComponent<T>();
        v.reverseParking = reverse;
        sign = &e.createObject("ParkingSign");
        sign->SetActive(false);
        v.parkingSign = sign;
        for (int i = 0; i < 2; ++i) {
            cubes.push_back(&e.createObject("UpDownCube"));
            v.upDownCubes.emplace_back(cubes.back());
        }
        return v;
    }
    // Adds the accepted tag and the game controller to the shared wiring. The airport stop calls
    // variant() directly and does without both.
    template <class T>
    T& finalBay(bool reverse = false) {
        T& v = variant<T>(reverse);
        v.desiredTag = "Player";
        v.gameManagerScript = gc;
        return v;
    }
};

// The same reverse bay sees a refused entry and then a good one, so the test also shows that a
// refusal leaves nothing behind that blocks a later hold.
TEST(FinalDestination1, AWrongWayEntryShowsItsMessageAndABackwardOneClearsAfterFiveSeconds) {
    VariantRig r;
    auto& bay = r.finalBay<FinalDestination1>(true);
    GameObject& msg = r.e.createObject("WrongWay");
    msg.SetActive(false);
    bay.msg = &msg;
    r.frames(1);
    r.enterAt(BayRig::kBothIn);  // forwards
    r.frames(2);
    EXPECT_TRUE(msg.activeSelf());
    EXPECT_FALSE(bay.startTimer);
    r.place(BayRig::kOut);
    r.frames(2);
    EXPECT_FALSE(msg.activeSelf());

    r.place(BayRig::kBothIn, 180.f);  // backwards
    r.frames(2);
    EXPECT_TRUE(bay.startTimer);
    EXPECT_TRUE(r.chimed());
    // With the two frames above, the coach has been held for about 4.94 s here, just short of 5 s.
    // The next 0.2 s brings it to about 5.14 s, so the clear must fall between the two checks.
    r.seconds(4.9);
    EXPECT_EQ(r.clears(), 0);
    r.seconds(0.2);
    EXPECT_EQ(r.clears(), 1);
    EXPECT_TRUE(r.e.log().contains("Next Objective"));
    r.frames(1);
    EXPECT_EQ(r.e.findPath("Bay"), nullptr) << "the bay removes itself";
}

// The wait of 6 s outlasts the 5 s mark at which this variant decides on its sign, so a late
// reaction to the refused entry would be caught too.
TEST(FinalDestinationCheck, AWrongWayEntryDoesNothingVisible) {
    VariantRig r;
    auto& bay = r.finalBay<FinalDestinationCheck>(true);
    r.frames(1);
    r.enterAt(BayRig::kBothIn);
    r.seconds(6.0);
    EXPECT_FALSE(bay.startTimer);
    EXPECT_FALSE(r.reverseImg->activeSelf());
    EXPECT_EQ(r.clears(), 0);
}

TEST(FinalDestinationCheck, TheSignFollowsTheHoldFromFiveSecondsAfterTheStart) {
    struct Case {
        double enterAt, leaveAt;
        bool signShown;
    };
    // The first coach enters at 2 s and is still inside when the check comes at 6.2 s; its leaving
    // time of 8 s only means it has not left yet. The second stays from 1 s to 4 s and is gone by
    // the 5 s mark, so its sign stays hidden and its markers stay up although it had been inside
    // for 3 s.
    for (const Case c : {Case{2.0, 8.0, true}, Case{1.0, 4.0, false}}) {
        VariantRig r;
        r.finalBay<FinalDestinationCheck>();
        r.frames(1);
        r.seconds(c.enterAt);
        r.place(BayRig::kBothIn);
        r.seconds(std::min(c.leaveAt, 6.2) - c.enterAt);
        if (c.leaveAt < 5.0) {
            r.place(BayRig::kOut);
            r.seconds(2.0);
        }
        EXPECT_EQ(r.sign->activeSelf(), c.signShown) << "entered at " << c.enterAt;
        EXPECT_EQ(r.cubes[0]->activeSelf(), !c.signShown) << "the markers go once a hold is seen";
    }
}

// The hold ends at about 5 s and invoketym adds 2 s more. The check at 5.05 s therefore finds the
// cutscene running and the coach moved but no clear yet, and the one 2 s later finds exactly one
// clear.
TEST(FinalDestinationhilliBus, TheLevelClearComesByADelayedCallAndTheCutscenePlacesTheCoach) {
    VariantRig r;
    auto& bay = r.finalBay<FinalDestinationhilliBus>();
    bay.invoketym = 2.f;
    bay.isCutsceneRequired = true;
    GameObject& end = r.e.createObject("TruckFinalPosition");
    end.transform().setPosition({30.f, 0.f, 60.f});
    bay.truckFinalPosition = &end;
    auto& cut = r.e.createObject("Cutscene").AddComponent<Cutscene>();
    cut.duration = 10.f;
    bay.cutscene = &cut;
    r.frames(1);
    r.enterAt(BayRig::kBothIn);
    r.seconds(5.05);
    EXPECT_TRUE(cut.isPlaying());
    EXPECT_TRUE(r.e.log().contains("jklmno"));
    EXPECT_NEAR(r.coach->transform().position().x, 30.f, 1e-4f);
    EXPECT_EQ(r.clears(), 0) << "not before invoketym";
    r.seconds(2.0);
    EXPECT_EQ(r.clears(), 1);
    EXPECT_NE(r.e.findPath("Bay"), nullptr) << "this bay stays";
}

// An airport stop with everything its completion touches.
struct StopRig : VariantRig {
    // Each object with an on or off state starts in the opposite state to the one completion gives
    // it, so none of the later checks can pass on the starting state alone.
    subObjective* stop = nullptr;
    GameObject *camera = nullptr, *canvas = nullptr, *finalDest = nullptr, *mapHere = nullptr, *mapNext = nullptr,
               *minimap = nullptr, *door = nullptr, *characters = nullptr, *arrows = nullptr;
    Cutscene* airport = nullptr;
    ActorTrack* doorTrack = nullptr;

    // controlsBack is the time in whole seconds, counted from completion, after which the canvas
    // returns.
    explicit StopRig(int controlsBack = 7) {
        stop = &variant<subObjective>();
        stop->gameObject().AddComponent<MinimapMarker>();
        auto make = [&](const char* name, bool active) {
            GameObject& o = e.createObject(name);
            o.SetActive(active);
            return &o;
        };
        camera = make("AnimationCamera", false);
        canvas = make("VelkCanvas", true);
        finalDest = make("FinalDestination", false);
        mapHere = make("StopMark", true);
        mapNext = make("FinalMark", false);
        minimap = make("MiniMap", true);
        minimap->setTag("MiniMap");
        // The door is a child of the coach and carries a tag, but the rig never hands it to the
        // track. The stop has to find it and bind it as the track's actor.
        door = &e.createObject("Door", nullptr, coach);
        door->setTag("door");
        characters = make("Characters", false);
        arrows = make("Arrows", true);
        airport = &e.createObject("Airport").AddComponent<Cutscene>();
        airport->duration = 12.f;
        GameObject& group = e.createObject("DoorTrack");
        doorTrack = &group.AddComponent<ActorTrack>();
        doorTrack->cutscene = airport;
        // A quarter turn in the first second, so 1.5 s into the cutscene the door should stand
        // near 90 degrees.
        doorTrack->keys = {{0.f, glm::vec3(0.f), glm::vec3(0.f)}, {1.f, glm::vec3(0.f), glm::vec3(0.f, 90.f, 0.f)}};
        stop->Airport = airport;
        stop->animationCamera = camera;
        stop->velkCanvas = canvas;
        stop->final_distination = finalDest;
        stop->subObjective_minimap_projection = mapHere;
        stop->minimap_projection = mapNext;
        stop->busDoorAnimationLeft = &group;
        stop->velkCanvasDeactivateTime = controlsBack;
        stop->busPosition = {5.f, 0.f, 2.f};
        stop->busRotation = {0.f, 90.f, 0.f};
        auto& script = e.createObject("Script").AddComponent<subObjectiveAnimationActivate>();
        script.animationCharacters = characters;
        // Starts disabled, so the characters showing later are the result of completion and not of
        // the rig's first frame.
        script.setEnabled(false);
        stop->script = &script;
        auto& remover = e.createObject("Remover").AddComponent<remove_arrowpointers>();
        remover.arrows = arrows;
        remover.aro = stop;
        // Runs last, so that every component starts with its references already in place.
        frames(1);
    }
};

// The hold needs 6 s. The two stays add up to 11.4 s, so a timer that carried over from the first
// would complete during the second; only one that returns to 0 leaves the stop untouched at 5.5 s.
TEST(subObjective, AHoldShortOfSixSecondsCompletesNothingAndTheNextStartsFromZero) {
    StopRig r;
    r.enterAt(BayRig::kBothIn);
    r.seconds(5.9);
    r.place(BayRig::kOut);
    r.frames(2);
    EXPECT_FLOAT_EQ(r.stop->timer, 0.f);
    r.place(BayRig::kBothIn);
    r.seconds(5.5);
    EXPECT_FALSE(r.stop->remove_pointers_activate);
    EXPECT_FALSE(r.airport->isPlaying());
}

TEST(subObjective, CompletingPlaysTheStopAndGivesTheControlsBackAfterTheirTime) {
    StopRig r(7);
    r.enterAt(BayRig::kBothIn);
    while (!r.stop->remove_pointers_activate) r.frames(1);
    // The completing frame.
    EXPECT_FALSE(r.canvas->activeSelf());
    EXPECT_TRUE(r.camera->activeSelf());
    EXPECT_TRUE(r.airport->isPlaying());
    EXPECT_FALSE(r.minimap->activeSelf());
    EXPECT_TRUE(r.mapNext->activeSelf());
    EXPECT_FALSE(r.mapHere->activeSelf());
    EXPECT_FALSE(r.stop->gameObject().GetComponent<MinimapMarker>()->visible());
    EXPECT_NEAR(r.coach->transform().position().x, 5.f, 1e-4f);
    // Completion has filled in the actor that the rig left empty.
    EXPECT_EQ(r.doorTrack->actor.get(), r.door);
    r.frames(1);
    EXPECT_FALSE(r.arrows->activeSelf()) << "the guide arrows go the frame after";
    EXPECT_TRUE(r.characters->activeSelf());
    r.seconds(1.5);
    EXPECT_GT(std::abs(r.door->transform().localEulerAngles().y), 80.f) << "the door opened with the cutscene";

    // Back on the first frame past 7 s.
    int frames = 2 + 96;
    // The count starts at 98: the completing frame, the one after it and the 96 frames of the 1.5
    // s above. The limit of 2000 ends the loop if the canvas never comes back.
    while (!r.canvas->activeSelf() && frames < 2000) {
        r.frames(1);
        ++frames;
    }
    // 7 s is 448 frames, and the tolerance of a frame and a half accepts 447 to 449.
    EXPECT_NEAR(frames / 64.0, 7.0, 1.5 / 64.0);
    EXPECT_TRUE(r.finalDest->activeSelf());
    EXPECT_TRUE(r.minimap->activeSelf());
    EXPECT_FALSE(r.camera->activeSelf());
    r.seconds(1.0);
    EXPECT_FALSE(r.characters->activeSelf()) << "the characters go a little after 7 s";
    // About 10.5 s after completing, so the removal at 10 s has passed.
    r.seconds(2.5);
    EXPECT_EQ(r.e.findPath("Bay"), nullptr) << "removed 10 s after completing";
}

TEST(subObjective, ALongPeriodWithoutControlsStillEndsWithTheControlsBack) {
    StopRig r(12);  // longer than the stop's 10 s lifetime
    r.enterAt(BayRig::kBothIn);
    // The hold takes 6 s of this, which leaves about 13.5 s since completion: past both the 10 s
    // lifetime and the 12 s without controls. If removal at 10 s cut the wait short, the canvas
    // would stay hidden for good.
    r.seconds(6.5 + 13.0);
    EXPECT_TRUE(r.canvas->activeSelf());
    EXPECT_TRUE(r.finalDest->activeSelf());
    r.seconds(1.0);
    EXPECT_EQ(r.e.findPath("Bay"), nullptr);
}

TEST(destinationAnimation, NoTimeWithoutControlsHidesAndShowsThemOnTheFirstFrame) {
    VariantRig r;
    r.frames(1);
    GameObject& canvas = r.e.createObject("VelkCanvas");
    GameObject& chars = r.e.createObject("Characters");
    chars.SetActive(false);
    GameObject& pose = r.e.createObject("BusPosition");
    pose.transform().setPosition({7.f, 0.f, 3.f});
    GameObject& left = r.e.createObject("LeftDoor", nullptr, r.coach);
    left.setTag("LeftDoor");
    GameObject& right = r.e.createObject("RightDoor", nullptr, r.coach);
    right.setTag("RightDoor");
    GameObject& o = r.e.createObject("DestinationAnimation");
    // Kept inactive while its fields are filled in, so that activating it below starts it with
    // everything set.
    o.SetActive(false);
    auto& anim = o.AddComponent<destinationAnimation>();
    anim.velkCanvas = &canvas;
    anim.animationCharaters = &chars;
    anim.busPosition = &pose;
    // With no time to wait, hiding and showing fall within one frame, and the test can see only
    // the end result: canvas on, flag cleared.
    anim.velkCanvasDeactivateTime = 0;
    GameObject& lg = r.e.createObject("LeftTrack");
    GameObject& rg = r.e.createObject("RightTrack");
    anim.busDoorAnimationLeft = &lg;
    anim.busDoorAnimationRight = &rg;
    // The animation was given the two group objects, not their tracks, so the tracks need only
    // exist by the time it is activated.
    lg.AddComponent<ActorTrack>();
    rg.AddComponent<ActorTrack>();
    o.SetActive(true);
    r.frames(1);
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_FALSE(anim.velkCanvasDeactivate);
    EXPECT_TRUE(chars.activeSelf());
    EXPECT_NEAR(r.coach->transform().position().x, 7.f, 1e-4f);
    EXPECT_EQ(lg.GetComponent<ActorTrack>()->actor.get(), &left);
    EXPECT_EQ(rg.GetComponent<ActorTrack>()->actor.get(), &right);
}

} // namespace
