/*
 * Plays the luggage level from its scene file through the same controls a player has, and checks
 * the load, the hazards and the rewind together. A test calls drive first to get past the intro,
 * then holds pedals until something happens. Losing a case or entering the sea freezes time and
 * opens the rewind offer; rewindStart plays the recorded bodies backwards and rewindStop returns
 * the coach to the player at rest. The pond ends the level instead. Waiting loops have a frame
 * limit, so an event that never comes fails a check and does not hang the run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "level/GameControllerScript.h"
#include "modes/LuggageBody.h"
#include "modes/LuggageTrigger.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/rewind/RewindRecorder.h"
#include "platform/rewind/Rewindable.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/InputControl.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {

// The luggage and hazards test level: the loaded luggage coach on a straight road with a rock
// slide and two barrels, a bend at a quay with the sea ahead, a pond behind the start.
class LuggageLevel : public test::GameSession {
protected:
    void SetUp() override { open(std::string(COACHLINE_SOURCE_DIR) + "/content/scenes/level_luggage.json"); }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    GameObject& coach() { return *gc().playerRef.get(); }
    Rigidbody& coachBody() { return *coach().GetComponent<Rigidbody>(); }
    // Wherever it hangs: under the coach for the first second, at the scene's root after.
    GameObject& piece(int i) {
        // Looks through the components, not along a path, because the path changes when a case is
        // cut loose from the coach.
        for (LuggageBody* l : e().FindObjectsOfType<LuggageBody>())
            if (l->gameObject().name() == "Case" + std::to_string(i)) return l->gameObject();
        // Records the failure and still returns a valid object, since a reference cannot be empty.
        ADD_FAILURE() << "no Case" << i;
        return coach();
    }
    InputControl& input(const std::string& name) { return *component<InputControl>("Canvas/Controls/" + name); }
    void hold(const std::string& name, bool on) {
        std::string why;
        if (on)
            ASSERT_TRUE(input(name).press(why)) << why;
        else
            input(name).release();
    }
    // Through the intro and the engine button into play.
    void drive() {
        // The wait outlasts the second after which the cases are cut loose, so tests begin with a
        // loose load.
        seconds(1.5);
        gc().skipCutScene();
        gc().toggleEngine();
        ASSERT_EQ(gc().currentState, GameState::isGamePlay);
        frames(1);
    }
    // Pieces on the roof rack: above the coach's shell and within its length.
    int piecesOnBoard() {
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            // Measured in the coach's own axes, so the limits hold wherever it stands and
            // whichever way it faces.
            const glm::vec3 local = coach().transform().inverseTransformPoint(piece(i).transform().position());
            if (local.y > 3.4f && std::abs(local.z) < 4.5f && std::abs(local.x) < 1.4f) ++n;
        }
        return n;
    }
    // Up to speed along the road, then the brake pedal until the offer opens.
    void brakeHard() {
        hold("Accelerator", true);
        seconds(4);
        hold("Accelerator", false);
        hold("Brake", true);
        // Stops on the frame the offer opens, so the count of pieces is taken at the moment of the
        // loss.
        for (int i = 0; i < 300 && !active("Canvas/RewindCanvas"); ++i) frames(1);
        hold("Brake", false);
        ASSERT_TRUE(active("Canvas/RewindCanvas"));
    }
};

} // namespace

TEST_F(LuggageLevel, TheLuggageRidesLooseOnTheCoachAndStaysThereWhenDrivenGently) {
    // Has to be read before drive(), whose wait already passes the moment of cutting loose.
    ASSERT_NE(piece(0).parent(), nullptr) << "cut loose only after a second";
    drive();
    EXPECT_EQ(piece(0).parent(), nullptr);
    EXPECT_EQ(piecesOnBoard(), 4);
    hold("Accelerator", true);
    seconds(3);
    hold("Accelerator", false);
    seconds(2);
    EXPECT_EQ(piecesOnBoard(), 4) << "pulling away and coasting keep the load";
    EXPECT_FALSE(active("Canvas/RewindCanvas"));
}

TEST_F(LuggageLevel, HardBrakingThrowsAPieceOffAndTheRewindBringsItBack) {
    drive();
    brakeHard();
    EXPECT_LT(piecesOnBoard(), 4);
    EXPECT_EQ(e().time().timeScale, 0.f) << "the game freezes";
    // Taken while frozen; the same value is compared again after the rewind, to show that neither
    // the freeze nor the rewind moves the level clock.
    const float clock = gc().presentLevelTimer;
    const glm::vec3 frozenAt = coach().transform().position();
    seconds(2);
    EXPECT_EQ(gc().presentLevelTimer, clock);
    EXPECT_EQ(coach().transform().position(), frozenAt);
    EXPECT_EQ(find("Canvas/RewindCanvas/RewindsLeft")->GetComponent<Text>()->text, "2");

    // rewindStart closes the offer and swaps the driving controls for the stop button. Time has to
    // run again for the playback, so timeScale is back at 1 below.
    gc().rewindStart();
    EXPECT_FALSE(active("Canvas/RewindCanvas"));
    EXPECT_FALSE(active("Canvas/Controls/Accelerator"));
    EXPECT_TRUE(active("Canvas/HUD/StopRewind"));
    seconds(1);
    // Asks for the offer as a hazard would. During a rewind the request is ignored; otherwise a
    // body passing back through a volume would freeze the rewind that is moving it.
    gc().rewindcavasfunction();
    EXPECT_FALSE(active("Canvas/RewindCanvas")) << "what the rewound bodies meet offers nothing";
    EXPECT_EQ(e().time().timeScale, 1.f);
    seconds(2);
    EXPECT_EQ(gc().presentLevelTimer, clock) << "the clock holds during a rewind";
    EXPECT_FALSE(active("Canvas/Controls/Accelerator"));
    EXPECT_FALSE(coach().GetComponent<VehicleController>()->inputAllowed());
    EXPECT_EQ(piecesOnBoard(), 4) << "the thrown piece is back on the coach";
    // The road runs towards larger z, so a smaller z is an earlier place.
    EXPECT_LT(coach().transform().position().z, frozenAt.z);

    gc().rewindStop();
    EXPECT_TRUE(active("Canvas/Controls/Accelerator"));
    EXPECT_FALSE(active("Canvas/Controls/EngineButton")) << "entry 13 stays as it was";
    EXPECT_FALSE(active("Canvas/HUD/StopRewind"));
    // Recorded speed is not handed back: a coach released at its old speed could throw the load
    // again before the player reacts.
    EXPECT_EQ(coachBody().velocity(), glm::vec3(0.f)) << "the coach restarts from rest";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(piece(i).GetComponent<Rigidbody>()->velocity(), glm::vec3(0.f)) << i;
    // The wheels and their springs come back with the body: it settles without a bounce.
    const float y = coach().transform().position().y;
    float swing = 0.f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        swing = std::max(swing, std::abs(coach().transform().position().y - y));
    }
    EXPECT_LT(swing, 0.05f);
    EXPECT_EQ(piecesOnBoard(), 4) << "no jolt throws the load";
    EXPECT_LT(glm::length(coachBody().velocity()), 0.5f);
    EXPECT_FALSE(active("Canvas/RewindCanvas"));
}

TEST_F(LuggageLevel, AfterTheSeaARewindBringsTheCoachBackBeforeTheQuayAndTheSeaOffersAgain) {
    drive();
    hold("Accelerator", true);
    for (int i = 0; i < 60 * 30 && !active("Canvas/RewindCanvas"); ++i) frames(1);
    hold("Accelerator", false);
    ASSERT_TRUE(active("Canvas/RewindCanvas")) << "the sea offers a rewind";
    // The two limits, 118 here and 115 after the rewind, leave a gap, so a coach still at the edge
    // passes neither check.
    EXPECT_GT(coach().transform().position().z, 118.f);
    EXPECT_EQ(gc().currentState, GameState::isGamePlay);
    gc().rewindStart();
    seconds(4);
    gc().rewindStop();
    EXPECT_LT(coach().transform().position().z, 115.f);
    EXPECT_GT(coach().transform().position().y, 0.2f) << "back on the land";
    hold("Accelerator", true);
    for (int i = 0; i < 60 * 15 && !active("Canvas/RewindCanvas"); ++i) frames(1);
    // The sea has to be able to offer again once a rewind has taken the coach out of it.
    EXPECT_TRUE(active("Canvas/RewindCanvas")) << "entering again offers again";
}

TEST_F(LuggageLevel, ThePondEndsTheLevel) {
    drive();
    hold("Brake", true);  // from standstill the brake reverses
    // The pond lies behind the start, so reversing in a straight line reaches it.
    for (int i = 0; i < 60 * 20 && !active("Canvas/GameOver"); ++i) frames(1);
    EXPECT_TRUE(active("Canvas/GameOver"));
    EXPECT_EQ(gc().currentState, GameState::isGameOver);
    const auto& lines = e().log().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "collision with water"), lines.end());
}

TEST_F(LuggageLevel, PassingTheSlideDropsThreeRocksAndTheCoachBlowsUpTheBarrelInItsLane) {
    drive();
    // Height before any release. The fourth rock is compared with it exactly, because a rock never
    // let go has not moved at all.
    const float rockY = find("Rock0")->transform().position().y;
    hold("Accelerator", true);
    // Ends when the barrel vanishes, which keeps the coach from driving on and meeting anything
    // else.
    for (int i = 0; i < 60 * 20 && find("Barrel0")->activeSelf(); ++i) frames(1);
    hold("Accelerator", false);
    EXPECT_FALSE(find("Barrel0")->activeSelf()) << "the barrel vanishes";
    EXPECT_TRUE(find("Explosion0")->activeSelf());
    EXPECT_TRUE(find("Explosion0")->GetComponent<ParticleSystem>()->isAlive());
    EXPECT_TRUE(find("Barrel1")->activeSelf()) << "the barrel on the verge is not hit";
    EXPECT_FALSE(find("Explosion1")->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_LT(find("Rock" + std::to_string(i))->transform().position().y, rockY - 3.f) << i;
    EXPECT_EQ(find("Rock3")->transform().position().y, rockY) << "only three rocks are released";
}

// Two runs of the level, each 10 s of driving with a rewind in the middle and the same inputs
// after it, end with every recorded body in the same place, bit for bit.
TEST_F(LuggageLevel, ARewindFollowedByTheSameInputsReproducesTheRunBitForBit) {
    auto run = [&](std::vector<float>& out) {
        // Opens the level afresh, so the second run inherits nothing from the first.
        SetUp();
        drive();
        hold("Accelerator", true);
        seconds(3);
        hold("SteerRight", true);
        seconds(1);
        hold("SteerRight", false);
        seconds(1);
        hold("Accelerator", false);
        // The offer is opened by call, at the same step in both runs, instead of waiting for an
        // accident.
        gc().rewindcavasfunction();
        gc().rewindStart();
        seconds(2);
        gc().rewindStop();
        hold("Accelerator", true);
        seconds(3);
        hold("Accelerator", false);
        hold("SteerLeft", true);
        seconds(2);
        // Values are compared by place in the list, so both runs must also list the bodies in the
        // same order.
        for (Rewindable* r : e().FindObjectsOfType<Rewindable>()) {
            const glm::vec3 p = r->transform().position();
            const glm::quat q = r->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    };
    std::vector<float> a, b;
    run(a);
    run(b);
    ASSERT_EQ(a.size(), b.size());
    // Seven floats are stored per body, three for position and four for rotation, so this asks for
    // more than eight bodies and rules out a match of nearly empty lists.
    ASSERT_GT(a.size(), 7u * 8u);
    // Compares bytes, which is stricter than comparing numbers: 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(LuggageLevel, ACaseFallingOutsidePlayRaisesTheVolumesEventButOffersNothing) {
    drive();
    int raised = 0;
    bool offerOpenAtEvent = false;
    for (LuggageTrigger* t : e().FindObjectsOfType<LuggageTrigger>())
        t->_OnTriggerEnter.AddListener([&](const Arg&) {
            ++raised;
            // Sampled inside the event, because afterwards the order of offer and event could no
            // longer be told.
            offerOpenAtEvent = active("Canvas/RewindCanvas");
        });
    auto throwOff = [&](int i) {
        // Sets the case down beside the road, case 0 at z = 20 and case 1 at z = 22, so the second
        // does not land on the first.
        piece(i).transform().setPosition({6.f, 0.5f, 20.f + 2.f * float(i)});
        frames(3);
    };
    // With the level already cleared the volume still raises its event, but time keeps running and
    // no offer opens.
    gc().currentState = GameState::isLevelClear;
    throwOff(0);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(active("Canvas/RewindCanvas"));
    EXPECT_EQ(e().time().timeScale, 1.f);
    gc().currentState = GameState::isGamePlay;
    throwOff(1);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(offerOpenAtEvent) << "the event runs after the offer opened";
    EXPECT_TRUE(active("Canvas/RewindCanvas"));
    EXPECT_EQ(e().time().timeScale, 0.f);
}

TEST_F(LuggageLevel, StoppingWithoutARewindStillHandsTheCoachBackAtRest) {
    drive();
    hold("Accelerator", true);
    seconds(2);
    // Puts the controls in the state a rewind leaves them in, without starting one, so rewindStop
    // alone has to restore them.
    gc().ControlsOnOff(false);
    coach().GetComponent<VehicleController>()->AllowInput(false);
    gc().rewindStop();
    EXPECT_TRUE(active("Canvas/Controls/Accelerator"));
    EXPECT_FALSE(input("Accelerator").pressed()) << "the held pedal is let go";
    EXPECT_TRUE(coach().GetComponent<VehicleController>()->inputAllowed());
    // The coach was moving after two seconds of throttle, so the zero here comes from rewindStop
    // and not from a rewind.
    EXPECT_EQ(coachBody().velocity(), glm::vec3(0.f));
    EXPECT_FALSE(RewindRecorder::of(e()).rewinding());
}
