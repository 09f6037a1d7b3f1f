#include <gtest/gtest.h>

#include "app/runner/Autopilot.h"
#include "level/AutopilotRoute.h"
#include "level/GameControllerScript.h"
#include "platform/core/Math.h"
#include "signalling/LightController.h"
#include "platform/vehicle/InputControl.h"
#include "support/LevelFixture.h"

namespace cl::test {
namespace {

class Autopilot : public GameSession {
protected:
    AutopilotRoute& route() {
        auto* r = component<AutopilotRoute>("AutopilotRoute");
        EXPECT_NE(r, nullptr);
        return *r;
    }
    AutopilotResult drive() {
        AutopilotResult r;
        std::string err;
        EXPECT_TRUE(runAutopilot(e(), [this] { session->frame(); return true; }, r, err)) << err;
        return r;
    }
};

TEST_F(Autopilot, ARouteThatCannotBeDrivenIsNamedWithItsWaypointAndField) {
    open("4_LevelPark");
    struct Case {
        const char* what;
        void (*edit)(AutopilotRoute&);
        const char* message;
    };
    const Case cases[] = {
        {"unknown action", [](AutopilotRoute& r) { r.waypoints[1].action = "park"; },
         "AutopilotRoute on 'AutopilotRoute': waypoint 1: action 'park' is not none, indicateLeft"},
        {"waitGreen without a light", [](AutopilotRoute& r) { r.waypoints[0].action = "waitGreen"; },
         "waypoint 0: waitGreen needs a light"},
        {"no speed", [](AutopilotRoute& r) { r.waypoints[0].speed = 0.f; }, "waypoint 0: speed must be above 0"},
        {"negative stand", [](AutopilotRoute& r) { r.waypoints[0].seconds = -1.f; }, "waypoint 0: seconds must be 0"},
        {"no waypoints", [](AutopilotRoute& r) { r.waypoints.clear(); }, "waypoints is empty"},
    };
    const std::vector<AutopilotWaypoint> shipped = route().waypoints;
    std::string err;
    ASSERT_TRUE(route().validate(err)) << err;
    for (const Case& c : cases) {
        route().waypoints = shipped;
        c.edit(route());
        EXPECT_FALSE(route().validate(err)) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        // The driver refuses it before touching anything.
        AutopilotResult r;
        std::string why;
        EXPECT_FALSE(runAutopilot(e(), [] { return true; }, r, why)) << c.what;
        EXPECT_NE(why.find(c.message), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(Autopilot, DrivesOnlyThroughTheOnScreenControls) {
    open("4_LevelPark");
    // The accelerator switched off: the coach cannot move, and the autopilot says why instead
    // of moving it some other way.
    component<InputControl>("Canvas/Controls/Accelerator")->setEnabled(false);
    const AutopilotResult r = drive();
    EXPECT_FALSE(r.cleared);
    EXPECT_NE(r.ending.find("the accelerator refused a press"), std::string::npos) << r.ending;
    EXPECT_NE(r.line().find("autopilot: 4_LevelPark: NOT cleared (the accelerator refused a press"), std::string::npos)
        << r.line();
}

TEST_F(Autopilot, RefusesToDriveWhenTheStoredSchemeSteersByTilt) {
    open("4_LevelPark");
    store().SetInt("Controls_Type", 2);  // read when the intro is skipped
    const AutopilotResult r = drive();
    EXPECT_FALSE(r.cleared);
    EXPECT_EQ(r.ending, "the level steers by tilt; the autopilot steers with the buttons (Controls_Type 0)");
}

TEST_F(Autopilot, SignalsWhileHeadingForATurnAndCancelsOncePast) {
    open("4_LevelPark");
    AutopilotWaypoint turn;
    turn.position = {0.f, 0.f, 20.f};
    turn.action = "indicateRight";
    AutopilotWaypoint bay;
    bay.position = {0.f, 0.f, 75.f};
    bay.action = "hold";
    route().waypoints = {turn, bay};
    auto* lights = find("Coach_0")->GetComponent<LightController>();
    ASSERT_NE(lights, nullptr);
    float onFrom = -1.f, offFrom = -1.f;  // the coach's z when the indicator went on and off
    AutopilotResult r;
    std::string err;
    ASSERT_TRUE(runAutopilot(e(), [&] {
        session->frame();
        const float z = lights->transform().position().z;
        if (onFrom < 0.f && lights->indicatorState == IndState::RightInd) onFrom = z;
        if (onFrom >= 0.f && offFrom < 0.f && lights->indicatorState == IndState::None) offFrom = z;
        return true;
    }, r, err)) << err;
    EXPECT_TRUE(r.cleared) << r.line();
    EXPECT_GE(onFrom, 0.f);
    EXPECT_LT(onFrom, 5.f) << "on from the start of the leg";
    EXPECT_NEAR(offFrom, 20.f, 3.f) << "off once past the turn";
}

TEST_F(Autopilot, ReversesAlongItsWaypointsAndSteersBackwards) {
    open("4_LevelPark");
    // Forwards up the avenue, then backwards to a point 3 m to one side: steering the wrong way
    // while reversing would swing the coach off, not onto, the line.
    auto wp = [](float x, float z, const char* action) {
        AutopilotWaypoint w;
        w.position = {x, 0.f, z};
        w.speed = 15.f;
        w.action = action;
        return w;
    };
    route().waypoints = {wp(0, 50, "none"), wp(2, 34, "reverse"), wp(3, 14, "reverse")};
    component<GameControllerScript>("GameController")->presentLevelTimer = 60.f;
    const AutopilotResult r = drive();
    EXPECT_EQ(r.ending, "game over");  // no bay on this route: the timer ends it
    const Transform& coach = find("Coach_0")->transform();
    EXPECT_NEAR(coach.position().x, 3.f, 1.f);
    EXPECT_NEAR(coach.position().z, 14.f, 1.f);
    const glm::vec3 forward = coach.rotation() * kForward;
    EXPECT_GT(forward.z, 0.98f) << "the coach still faces up the avenue";
}

TEST_F(Autopilot, TheSameLevelDrivesTheSameWayEveryTime) {
    open("3_LevelSignalling");
    const AutopilotResult first = drive();
    EXPECT_TRUE(first.cleared) << first.line();
    open("3_LevelSignalling");
    EXPECT_EQ(drive().line(), first.line());
}

} // namespace
} // namespace cl::test
