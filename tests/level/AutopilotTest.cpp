#include <gtest/gtest.h>

#include "app/runner/Autopilot.h"
#include "level/AutopilotRoute.h"
#include "level/GameControllerScript.h"
#include "modes/InvertedControls.h"
#include "modes/NoBrakesControl.h"
#include "objectives/FinalDestination.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "signalling/LightController.h"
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

TEST_F(Autopilot, SwitchesTheLampsWhileHeadingForTheirWaypoints) {
    open("4_LevelPark");
    auto wp = [](float z, const char* action) {
        AutopilotWaypoint w;
        w.position = {0.f, 0.f, z};
        w.action = action;
        return w;
    };
    route().waypoints = {wp(20, "lightsOn"), wp(40, "hazardOn"), wp(55, "hazardOff"), wp(75, "hold")};
    auto* lamps = find("Coach_0")->GetComponent<LightController>();
    ASSERT_NE(lamps, nullptr);
    // The coach's z where each lamp changed; the buttons toggle, so a second press would undo one.
    std::vector<std::pair<std::string, float>> changes;
    bool lights = false, hazard = false;
    AutopilotResult r;
    std::string err;
    ASSERT_TRUE(runAutopilot(e(), [&] {
        session->frame();
        const float z = lamps->transform().position().z;
        if (lamps->isLightOn != lights) changes.emplace_back(lamps->isLightOn ? "lights on" : "lights off", z);
        const bool h = lamps->indicatorState == IndState::DoubleInd;
        if (h != hazard) changes.emplace_back(h ? "hazard on" : "hazard off", z);
        lights = lamps->isLightOn;
        hazard = h;
        return true;
    }, r, err)) << err;
    EXPECT_TRUE(r.cleared) << r.line();
    const std::pair<std::string, float> expected[] = {{"lights on", 0.f}, {"hazard on", 20.f}, {"hazard off", 40.f}};
    ASSERT_EQ(changes.size(), std::size(expected));
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].first, expected[i].first);
        EXPECT_NEAR(changes[i].second, expected[i].second, 3.f) << changes[i].first;
    }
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

// A depot on the open grass east of the town: a reverse bay (forward +z, 5 m by 16 m) whose mouth
// opens onto an apron. The coach comes along the apron heading east, halts past the bay and
// reverses round into it, as a careful driver would.
class ReverseBay : public Autopilot {
protected:
    static constexpr float kBayX = 600.f, kBayZ = 0.f;
    void openDepot(bool inverted) {
        open("4_LevelPark");
        if (inverted) find("GameController")->AddComponent<InvertedControls>();
        GameObject* bay = find("ReverseBay");
        ASSERT_NE(bay, nullptr);
        bay->transform().setPositionAndRotation({kBayX, 2.f, kBayZ}, yawDegrees(0.f));
        bay->GetComponent<BoxCollider>()->size = {5.f, 4.f, 16.f};
        // Long enough that the coach must come to rest in the bay, not merely pass into it.
        bay->GetComponent<FinalDestination>()->timeToClear = 15.f;
        // The forward bay out of reach, so only the reverse bay can clear the level.
        find("ParkingBay")->transform().setPosition({-500.f, 2.f, -500.f});
    }
    // Route points relative to the bay's centre.
    static AutopilotWaypoint at(float x, float z, const char* action, float kmh = 12.f) {
        AutopilotWaypoint w;
        w.position = {kBayX + x, 0.f, kBayZ + z};
        w.speed = kmh;
        w.action = action;
        return w;
    }
    // Along the apron 30 m in front of the mouth, halt 16 m past the bay, then back round a
    // quarter circle of 16 m onto the bay's axis and straight in. `side` -1 comes from the east.
    static std::vector<AutopilotWaypoint> approach(float side) {
        constexpr float radius = 16.f;
        std::vector<AutopilotWaypoint> r = {at(-40 * side, -30, "none", 15), at(radius * side, -30, "none", 10)};
        for (int k = 1; k <= 6; ++k) {
            const float a = glm::radians(15.f * float(k));
            r.push_back(at(side * (radius - radius * std::sin(a)), -30.f + radius - radius * std::cos(a), "reverse", 5));
        }
        r.push_back(at(0, -6, "reverse", 5));
        r.push_back(at(0, 0, "reverse", 5));
        return r;
    }
    void placeCoach(float x, float z, float yaw) {
        auto* body = find("Coach_0")->GetComponent<Rigidbody>();
        body->transform().setPositionAndRotation({kBayX + x, 1.2f, kBayZ + z}, yawDegrees(yaw));
        body->setVelocity(glm::vec3(0.f));
    }
};

TEST_F(ReverseBay, BacksRoundIntoTheBayAndEndsSquareInIt) {
    struct Case {
        const char* what;
        float side;
        bool inverted;  // the pedals and the steering swapped, as on a reversing level
    };
    for (const Case& c : {Case{"from the west", 1.f, false}, Case{"from the east, inverted controls", -1.f, true}}) {
        SCOPED_TRACE(c.what);
        openDepot(c.inverted);
        route().waypoints = approach(c.side);
        route().lookahead = 6.f;
        placeCoach(-60 * c.side, -30, 90 * c.side);
        auto* gc = component<GameControllerScript>("GameController");
        bool wrongWay = false;
        AutopilotResult r;
        std::string err;
        ASSERT_TRUE(runAutopilot(e(), [&] {
            session->frame();
            wrongWay = wrongWay || (gc->reverseParkingShow && gc->reverseParkingShow->activeInHierarchy());
            return true;
        }, r, err)) << err;
        EXPECT_TRUE(r.cleared) << r.line();
        EXPECT_EQ(gc->vehicle()->invertedControls, c.inverted);
        EXPECT_FALSE(wrongWay) << "the coach entered the bay forwards first";
        // All of the coach (2.5 m by 11 m) inside the bay's 5 m by 16 m, facing out of it.
        const Transform& coach = find("Coach_0")->transform();
        EXPECT_NEAR(coach.position().x, kBayX, 0.8f);
        EXPECT_NEAR(coach.position().z, kBayZ, 2.f);
        const glm::vec3 forward = coach.rotation() * kForward;
        EXPECT_LT(forward.z, -0.995f) << "facing " << forward.x << " " << forward.z;
    }
}

TEST_F(Autopilot, WithoutBrakesKeepsItsSpeedDownAndStopsInTheBay) {
    struct Case {
        const char* what;
        glm::vec3 start;  // the coach's centre, facing along the route
        float yaw;
        const char* firstAction;
        std::vector<glm::vec3> route;  // the last is the bay's centre
        float bayLength;
        float fastestKmh;  // the route asks for 20 km/h
    };
    const Case cases[] = {
        // The park level's own route: a halt on its stop point, then the bay.
        {"on the level", {0, 1.2f, 0}, 0, "stop", {{0, 0, 30}, {0, 0, 75}}, 30, 22},
        // Down the hill road (8 degrees, 85 m) from a standstill on the hilltop and on across the
        // grass below to a bay 100 m from its foot. Rolling alone it reaches 44 km/h at the foot;
        // steering past the tyres' grip holds it near 30.
        {"downhill", {-442, 13.2f, 392}, 180, "none", {{-442, 0, 300}, {-442, 0, 190}}, 40, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("4_LevelPark");
        find("GameController")->AddComponent<NoBrakesControl>();
        GameObject* bay = find("ParkingBay");
        bay->transform().setPosition(c.route.back() + glm::vec3(0, 2, 0));
        bay->transform().setRotation(yawDegrees(c.yaw));
        bay->GetComponent<BoxCollider>()->size = {8.f, 4.f, c.bayLength};
        std::vector<AutopilotWaypoint> wps;
        for (const glm::vec3& p : c.route) {
            AutopilotWaypoint w;
            w.position = p;
            w.action = &p == &c.route.back() ? "hold" : c.firstAction;
            w.seconds = 3.f;
            wps.push_back(w);
        }
        route().waypoints = wps;
        auto* body = find("Coach_0")->GetComponent<Rigidbody>();
        body->transform().setPositionAndRotation(c.start, yawDegrees(c.yaw));
        const VehicleController* coach = body->gameObject().GetComponent<VehicleController>();
        float fastest = 0.f;
        AutopilotResult r;
        std::string err;
        ASSERT_TRUE(runAutopilot(e(), [&] {
            session->frame();
            fastest = std::max(fastest, coach->forwardSpeedKmh());
            return true;
        }, r, err)) << err;
        // A press on the disabled brake or handbrake would have ended the run with its refusal.
        EXPECT_TRUE(r.cleared) << r.line();
        const glm::vec3 p = find("Coach_0")->transform().position();
        EXPECT_LT(glm::length(glm::vec2(p.x, p.z) - glm::vec2(c.route.back().x, c.route.back().z)), c.bayLength / 2 - 5.5f)
            << "the whole coach in the bay: " << p.x << " " << p.z;
        EXPECT_LT(fastest, c.fastestKmh);
    }
}

TEST_F(Autopilot, WithoutABrakeARouteThatBacksUpEndsWithTheReason) {
    // Only the brake pedal reverses a standing coach: a no-brakes route cannot back up, and the
    // run says so rather than standing until the timer ends it.
    open("4_LevelPark");
    find("GameController")->AddComponent<NoBrakesControl>();
    AutopilotWaypoint ahead, back;
    ahead.position = {0.f, 0.f, 30.f};
    back.position = {0.f, 0.f, 15.f};
    back.action = "reverse";
    route().waypoints = {ahead, back};
    const AutopilotResult r = drive();
    EXPECT_FALSE(r.cleared);
    EXPECT_NE(r.ending.find("the brake refused a press"), std::string::npos) << r.ending;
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
