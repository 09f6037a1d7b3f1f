/*
 * Checks which vehicle a level gives the player, where it stands, which steering scheme it takes
 * from the store and how it answers the on-screen inputs. Most tests open the level through the
 * start scene, then either load scene 2 as it is or use openLevelWith to swap pieces of the
 * level's text first. Prefs such as "SelectedVehicle" have to be stored before the level opens,
 * because the spawn depends on them. The driving tests call drive() to leave the intro and start
 * the engine before they press anything. The ToggleControls test needs no level and builds a bare
 * engine.
 */
#include <gtest/gtest.h>

#include "level/GameControllerScript.h"
#include "level/ToggleControls.h"
#include "modes/NoBrakesControl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "signalling/LightController.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {
// The piece of level text that the tests replace to ask for another vehicle type, so its spacing
// has to match the level file.
const std::string kLevelType = "\"RequiredVehicleInLevel\": 0";
const std::string kSpawn = "\"position\": [\n   0,\n   1.2,\n   0\n  ],";

class Spawn : public test::GameSession {
protected:
    void SetUp() override { openThroughStart(); }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    VehicleController& vehicle() { return *gc().vehicle(); }
    InputControl* input(const char* name) { return component<InputControl>(std::string("Canvas/Controls/") + name); }
    void drive() {
        gc().skipCutScene();
        gc().toggleEngine();
    }
    // Presses, runs the level for s seconds and releases. ASSERT_TRUE needs a function returning
    // void and leaves just this helper when it fails, not the calling test.
    void hold(const char* name, double s) {
        ASSERT_TRUE(input(name)->press());
        seconds(s);
        input(name)->release();
    }
    glm::vec3 pos() { return gc().playerRef->transform().position(); }
    glm::vec3 forward() { return gc().playerRef->transform().forward(); }
};
} // namespace

TEST_F(Spawn, VariantOfTheChosenVehicleAtTheSpawnPose) {
    struct Case {
        int type, selected;
        const char* name;
    };
    // The type decides the kind of vehicle and the stored selection its variant: type 3 with
    // selection 1 gives "CarCarrier_1".
    const Case cases[] = {{0, 0, "Coach_0"}, {1, 1, "TowTruck_1"}, {2, 2, "LuggageCoach_2"}, {3, 1, "CarCarrier_1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().SetInt("SelectedVehicle", c.selected);
        // The second replacement turns the spawn point by 30 degrees, so the yaw check below can
        // tell a copied pose from an unrotated one.
        openLevelWith({{kLevelType, "\"RequiredVehicleInLevel\": " + std::to_string(c.type)},
                       {"\"id\": \"spawn\",", "\"id\": \"spawn\", \"rotation\": [0, 30, 0],"}});
        ASSERT_TRUE(gc().playerRef);
        EXPECT_EQ(gc().playerRef->name(), c.name);
        EXPECT_EQ(gc().playerRef->parent(), nullptr);
        EXPECT_NEAR(gc().playerRef->transform().eulerAngles().y, 30.f, 0.5f);
        // The display's lamp pictures now follow this vehicle's indicators.
        ASSERT_TRUE(gc().playerLights);
        EXPECT_EQ(gc().playerLights->LeftIndImage.get(), find("Canvas/HUD/LeftIndImage"));
        EXPECT_EQ(&gc().playerLights->gameObject(), gc().playerRef.get());
    }
}

TEST_F(Spawn, LearningLevelKeepsItsAuthoredVehicle) {
    // Selection 2 must have no effect here: the level names its own vehicle through playerRef, so
    // the name stays "Coach_1" and a single vehicle exists.
    store().SetInt("SelectedVehicle", 2);
    openLevelWith({{kLevelType, "\"RequiredVehicleInLevel\": 4, \"playerRef\": {\"ref\": \"learner\"}"},
                   {"\"objects\": [", "\"objects\": [{\"id\": \"learner\", \"template\": "
                                      "\"templates/vehicles/coach_1.json\", \"position\": [5, 1, 0]},"}});
    EXPECT_EQ(gc().playerRef->name(), "Coach_1");
    EXPECT_EQ(e().FindObjectsOfType<VehicleController>().size(), 1u) << "nothing else was spawned";
}

TEST_F(Spawn, MissingTemplateFallsBackToVehicleZero) {
    store().SetInt("SelectedVehicle", 7);
    e().scenes().LoadScene(2);
    frames(1);
    EXPECT_EQ(gc().playerRef->name(), "Coach_0");
    EXPECT_TRUE(e().log().contains(
        "instPlayer: no vehicle template for vehicle 7 and vehicle type 0; spawning vehicle 0's instead"));
}

TEST_F(Spawn, SteeringSchemeFromTheStoreAndTheDropDown) {
    struct Case {
        int stored;
        bool tilt, wheel;
    };
    // Value 1 selects the wheel and 2 tilt. The values 0, 3 and -1 switch both off, so a stored
    // value outside the list behaves like 0.
    for (Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}, Case{3, false, false},
                   Case{-1, false, false}}) {
        SCOPED_TRACE(c.stored);
        store().SetInt("Controls_Type", c.stored);
        e().scenes().LoadScene(2);
        frames(1);
        gc().skipCutScene();
        EXPECT_EQ(vehicle().tiltSteering(), c.tilt);
        EXPECT_EQ(vehicle().steeringWheel(), c.wheel);
    }
    // The pause panel's drop-down switches at once and stores.
    store().SetInt("Controls_Type", 2);
    e().scenes().LoadScene(2);
    frames(1);
    drive();
    gc().pauseGame();
    Dropdown* d = component<Dropdown>("Canvas/Pause/ControlsType");
    EXPECT_EQ(d->value, 2);
    // Changed while the game is still paused, so the vehicle has to take the new scheme without
    // waiting for a resume.
    d->SetValue(0);
    EXPECT_FALSE(vehicle().tiltSteering());
    EXPECT_FALSE(vehicle().steeringWheel());
    EXPECT_EQ(store().GetInt("Controls_Type"), 0);
}

TEST(SteeringSettings, ToggleControlsStoreOnlyWhenOn) {
    Engine e;
    e.log().setEcho(false);
    e.types().add<ToggleControls>("ToggleControls");
    Scene& s = e.adoptScene(std::make_unique<Scene>("menu", 1, ""), true);
    ToggleControls& t = e.createObject("settings", &s).AddComponent<ToggleControls>();
    // Switching a toggle off is logged but must not write the key; otherwise the toggle being left
    // could overwrite the scheme just chosen.
    t.TiltControls(false);
    EXPECT_FALSE(e.store().HasKey("Controls_Type"));
    EXPECT_TRUE(e.log().contains("TILTControlsGOT CALLED"));
    t.SteeringControls(true);
    EXPECT_EQ(e.store().GetInt("Controls_Type"), 1);
    t.ButtonControls(true);
    EXPECT_EQ(e.store().GetInt("Controls_Type"), 0);
    t.TiltControls(true);
    EXPECT_EQ(e.store().GetInt("Controls_Type"), 2);
    EXPECT_TRUE(e.log().contains("SteeringControlsGOT CALLED"));
    EXPECT_TRUE(e.log().contains("BUTTON ControlsGOT CALLED"));
}

TEST_F(Spawn, EngineButtonHandsOverTheInputsLeftBeforeRight) {
    e().scenes().LoadScene(2);
    frames(1);
    drive();
    std::vector<std::string> names;
    // An empty slot is listed as "-" rather than skipped, so a missing input shows up at its own
    // position in the comparison.
    for (const auto& i : vehicle().inputs) names.push_back(i ? i->gameObject().name() : "-");
    EXPECT_EQ(names, (std::vector<std::string>{"Accelerator", "Brake", "SteerLeft", "SteerRight", "Handbrake"}));
    EXPECT_TRUE(vehicle().brakeRestRecorded());
}

TEST_F(Spawn, DrivingAnswersOnlyWhileTheEngineRuns) {
    e().scenes().LoadScene(2);
    frames(1);
    seconds(3.2);
    gc().skipCutScene();
    const glm::vec3 start = pos();
    hold("Accelerator", 2.0);
    EXPECT_LT(glm::length(pos() - start), 0.05f) << "no drive before the engine starts";
    EXPECT_EQ(vehicle().speed, 0.f);

    gc().toggleEngine();
    hold("Accelerator", 3.0);
    const float fast = vehicle().speed;
    EXPECT_GT(fast, 15.f) << "three times the body's speed";
    EXPECT_GT(glm::dot(pos() - start, forward()), 3.f);

    const glm::vec3 heading = forward();
    ASSERT_TRUE(input("SteerRight")->press());
    ASSERT_TRUE(input("Accelerator")->press());
    seconds(1.5);
    input("SteerRight")->release();
    input("Accelerator")->release();
    // For a level turn, the sign of the cross product's y tells the direction: from (0, 0, 1)
    // towards (1, 0, 0) it is (0, 1, 0), so positive means right.
    EXPECT_GT(glm::cross(heading, forward()).y, 0.05f) << "turned right (clockwise seen from above)";

    // The brake stops the coach (and, held on from standstill, would reverse it).
    ASSERT_TRUE(input("Brake")->press());
    int frame = 0;
    // Releases the brake once the forward speed is down to 0.5 km/h, before braking can turn into
    // reversing. The limit of 300 frames ends the loop if the coach does not stop.
    while (vehicle().forwardSpeedKmh() > 0.5f && frame < 300) {
        frames(1);
        ++frame;
    }
    input("Brake")->release();
    EXPECT_LT(frame, 300) << "stopped within five seconds";

    vehicle().StartEngine(0);
    const glm::vec3 stopped = pos();
    hold("Accelerator", 2.0);
    // The limit is wider than the 0.05 used before the engine started because the coach may still
    // creep: 0.5 km/h is about 0.14 m/s, or 0.28 m in two seconds.
    EXPECT_LT(glm::length(pos() - stopped), 0.3f) << "no drive after the engine stops";
}

TEST_F(Spawn, SameInputsSameEndPose) {
    // Starts again from the start scene each time, so the second run inherits nothing from the
    // first.
    auto run = [&] {
        openThroughStart();
        e().scenes().LoadScene(2);
        frames(1);
        drive();
        hold("Accelerator", 2.0);
        ASSERT_TRUE(input("SteerLeft")->press());
        seconds(1.0);
        input("SteerLeft")->release();
        hold("Brake", 1.0);
    };
    run();
    // The pose is copied out before the second run replaces the level. The comparison is exact,
    // without a tolerance, so any drift between equal runs fails.
    const glm::vec3 p1 = pos();
    const glm::quat r1 = gc().playerRef->transform().rotation();
    run();
    EXPECT_EQ(pos(), p1);
    EXPECT_EQ(gc().playerRef->transform().rotation(), r1);
}
