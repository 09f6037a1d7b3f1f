#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/NavRoad.h"
#include "platform/nav/SplineFollower.h"
#include "platform/nav/SplinePath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "signalling/CoachRig.h"
#include "traffic/AITrafficSpline.h"
#include "traffic/NavigationScript.h"

namespace cl::test {
namespace {

// Cars and roads built in code, stepped at the physics rate.
struct TrafficRig : Rig {
    void seconds(float s) { e.frames(int(std::lround(s * 50.f)), Time::kFixedStepUs); }

    SplinePath& ring(float radius, int points = 16) {
        GameObject& o = e.createObject("Lane");
        auto& p = o.AddComponent<SplinePath>();
        for (int k = 0; k < points; ++k) {
            const float a = 2.f * 3.14159265f * float(k) / float(points);
            p.points.push_back({radius * std::cos(a), 0.f, radius * std::sin(a)});
        }
        return p;
    }
    // A car as the traffic scene builds one: a kinematic body tagged "Traffic" and a sensing
    // volume from 2.3 m to 8.3 m ahead of its centre.
    AITrafficSpline& splineCar(SplinePath& path, float at, float speed, const std::string& name = "Car") {
        GameObject& o = e.createObject(name);
        o.setTag("Traffic");
        auto& rb = o.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& body = o.AddComponent<BoxCollider>();
        body.size = {1.8f, 1.4f, 4.2f};
        body.center = {0.f, 0.85f, 0.f};
        auto& f = o.AddComponent<SplineFollower>();
        f.path = &path;
        f.startDistance = at;
        f.followSpeed = speed;
        auto& car = o.AddComponent<AITrafficSpline>();
        car.follower = &f;
        GameObject& sensor = child(o, "Sensor");
        sensor.transform().setLocalPosition({0.f, 0.9f, 5.3f});
        auto& zone = sensor.AddComponent<BoxCollider>();
        zone.isTrigger = true;
        zone.size = {1.6f, 1.2f, 6.f};
        return car;
    }
    // The player's vehicle as far as traffic is concerned: a body tagged "Player".
    GameObject& player(const glm::vec3& at) {
        GameObject& o = e.createObject("Coach");
        o.setTag("Player");
        o.transform().setPosition(at);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        o.AddComponent<BoxCollider>().size = {2.5f, 3.f, 12.f};
        return o;
    }
    static float speedOf(const AITrafficSpline& c) { return c.follower->followSpeed; }
};

TEST(SplineFollower, KeepsOneSpeedAlongTheArcWhereverThePointsBunch) {
    TrafficRig r;
    GameObject& o = r.e.createObject("Path");
    auto& p = o.AddComponent<SplinePath>();
    p.closed = false;
    // A long straight, three points bunched in a tight bend, then a wide curve.
    p.points = {{0, 0, 0}, {30, 0, 0}, {31, 0, 0.5f}, {31.5f, 0, 1.5f}, {32, 0, 3}, {50, 0, 30}, {20, 0, 60}};
    GameObject& mover = r.e.createObject("Mover");
    auto& f = mover.AddComponent<SplineFollower>();
    f.path = &p;
    f.followSpeed = 10.f;
    r.frames(1);
    glm::vec3 last = mover.transform().position();
    float shortest = 1e9f, longest = 0.f;
    // 0.2 m of arc per step; the chord between steps is never much shorter than the arc.
    for (int i = 0; i < 400 && f.distance() < p.length() - 1.f; ++i) {
        r.e.frame(Time::kFixedStepUs);
        const float step = glm::length(mover.transform().position() - last);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
        last = mover.transform().position();
    }
    EXPECT_GT(shortest, 0.19f);
    EXPECT_LT(longest, 0.201f);
    // The path passes through its points.
    for (const glm::vec3& q : p.points) {
        float nearest = 1e9f;
        for (float d = 0.f; d < p.length(); d += 0.05f) nearest = std::min(nearest, glm::length(p.positionAt(d) - q));
        EXPECT_LT(nearest, 0.05f) << q.x << " " << q.z;
    }
    // And faces where it goes: at the end of the run it heads up the last curve.
    EXPECT_GT(glm::dot(mover.transform().forward(), p.directionAt(f.distance())), 0.99f);
}

TEST(AITrafficSpline, OnlyTheCarBehindStopsWhenTwoMeet) {
    TrafficRig r;
    SplinePath& lane = r.ring(60.f);
    AITrafficSpline& ahead = r.splineCar(lane, 20.f, 6.f, "Ahead");
    AITrafficSpline& behind = r.splineCar(lane, 0.f, 12.f, "Behind");
    r.seconds(0.1f);
    EXPECT_FLOAT_EQ(behind.originalSpeed, 12.f);
    // The faster car catches up, waits, drives on when the way is clear, and catches up again:
    // it never closes in on the car ahead, which keeps its speed throughout.
    int stops = 0;
    float closest = 1e9f;
    for (int i = 0; i < 20 * 50; ++i) {
        const bool wasMoving = TrafficRig::speedOf(behind) > 0.f;
        r.e.frame(Time::kFixedStepUs);
        if (wasMoving && TrafficRig::speedOf(behind) == 0.f) ++stops;
        ASSERT_FLOAT_EQ(TrafficRig::speedOf(ahead), 6.f);
        closest = std::min(closest, ahead.follower->distance() - behind.follower->distance());
        const float s = TrafficRig::speedOf(behind);
        ASSERT_TRUE(s == 0.f || s == 12.f) << s;
    }
    EXPECT_GT(stops, 3);
    EXPECT_GT(closest, 9.f) << "the cars never touched";
    EXPECT_LT(closest, 11.f);
}

TEST(AITrafficSpline, TheCarAheadAcrossTheStartOfAClosedLapIsAheadToo) {
    TrafficRig r;
    SplinePath& lane = r.ring(60.f);
    const float lap = lane.length();
    r.splineCar(lane, 3.f, 4.f, "Ahead");                       // just past the start
    AITrafficSpline& behind = r.splineCar(lane, lap - 5.f, 10.f, "Behind");  // just before it
    r.seconds(1.f);
    EXPECT_FLOAT_EQ(TrafficRig::speedOf(behind), 0.f);
}

TEST(AITrafficSpline, ThePlayerStopsACarUntilItLeavesAndANewcomerLeavingDoesNotRestartIt) {
    TrafficRig r;
    SplinePath& lane = r.ring(60.f);
    AITrafficSpline& car = r.splineCar(lane, 0.f, 8.f);
    r.seconds(0.2f);
    const glm::vec3 ahead = car.transform().position() + car.transform().forward() * 14.f;
    GameObject& coach = r.player(ahead);
    r.seconds(1.5f);
    EXPECT_FLOAT_EQ(TrafficRig::speedOf(car), 0.f) << "the coach is in the car's way";
    const float stoppedAt = car.follower->distance();

    // Another car crosses the volume on a road of its own and leaves it: the coach is still
    // there, so the car waits on.
    const glm::vec3 zone = car.transform().position() + car.transform().forward() * 5.3f;
    GameObject& road = r.e.createObject("CrossRoad");
    auto& cross = road.AddComponent<SplinePath>();
    cross.closed = false;
    cross.points = {zone - car.transform().right() * 20.f, zone + car.transform().right() * 20.f};
    AITrafficSpline& other = r.splineCar(cross, 0.f, 10.f, "Crossing");
    bool crossed = false;
    for (int i = 0; i < 200; ++i) {
        r.e.frame(Time::kFixedStepUs);
        crossed |= car.blockers() == 2;
    }
    EXPECT_TRUE(crossed) << "the crossing car went through the volume";
    EXPECT_GT(other.follower->distance(), 30.f);
    EXPECT_EQ(car.blockers(), 1u);
    EXPECT_FLOAT_EQ(TrafficRig::speedOf(car), 0.f);
    EXPECT_FLOAT_EQ(car.follower->distance(), stoppedAt);

    r.e.destroy(coach);
    r.seconds(0.2f);
    EXPECT_FLOAT_EQ(TrafficRig::speedOf(car), 8.f) << "the way is clear";
}

TEST(AITrafficSpline, StopMovementPausesFiveSecondsAndAHitFromThePlayerDoesToo) {
    TrafficRig r;
    SplinePath& lane = r.ring(60.f);
    AITrafficSpline& car = r.splineCar(lane, 0.f, 8.f);
    r.seconds(0.2f);
    car.StopMovement();
    r.seconds(4.9f);
    EXPECT_FLOAT_EQ(TrafficRig::speedOf(car), 0.f);
    r.seconds(0.2f);
    EXPECT_FLOAT_EQ(TrafficRig::speedOf(car), 8.f);

    // A dynamic coach body dropped onto the car: the hit stops it.
    GameObject& coach = r.player(car.transform().position() + glm::vec3(0.f, 4.f, 0.f));
    coach.GetComponent<Rigidbody>()->isKinematic = false;
    coach.GetComponent<Rigidbody>()->useGravity = true;
    coach.GetComponent<Rigidbody>()->mass = 3000.f;
    coach.transform().setPosition(car.transform().position() + glm::vec3(0.f, 4.f, 0.f));
    bool stopped = false;
    for (int i = 0; i < 100 && !stopped; ++i) {
        r.e.frame(Time::kFixedStepUs);
        stopped = TrafficRig::speedOf(car) == 0.f;
    }
    EXPECT_TRUE(stopped);
}

TEST(AITrafficSpline, CloseAndOpenTakeTheCarOffTheRoadAndBack) {
    TrafficRig r;
    SplinePath& lane = r.ring(60.f);
    AITrafficSpline& car = r.splineCar(lane, 0.f, 8.f);
    r.seconds(0.2f);
    car.CloseObject();
    EXPECT_FALSE(car.gameObject().activeSelf());
    EXPECT_FALSE(car.shouldMove);
    car.OpenObject();
    const float from = car.follower->distance();
    r.seconds(1.f);
    EXPECT_TRUE(car.shouldMove);
    EXPECT_NEAR(car.follower->distance() - from, 8.f, 0.3f);
}

// A navigation car on a square of four 100 m streets.
struct GridRig : TrafficRig {
    std::vector<GameObject*> cps;
    NavigationScript* nav = nullptr;
    NavAgent* agent = nullptr;
    GameObject* car = nullptr;

    explicit GridRig(int checkpoints = 4) {
        const glm::vec3 mid[4] = {{50, 0, 0}, {100, 0, 50}, {50, 0, 100}, {0, 0, 50}};
        for (int i = 0; i < 4; ++i) {
            GameObject& road = e.createObject("Street");
            road.transform().setPosition(mid[i]);
            if (i % 2 == 1) road.transform().setRotation(glm::angleAxis(0.f, kUp));
            else road.transform().setRotation(glm::angleAxis(glm::radians(90.f), kUp));
            road.AddComponent<NavRoad>().length = 100.f;
        }
        const glm::vec3 corner[4] = {{100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {0, 0, 0}};
        for (int i = 0; i < checkpoints; ++i) {
            cps.push_back(&e.createObject("CheckPoint"));
            cps.back()->transform().setPosition(corner[i % 4]);
        }
        car = &e.createObject("NavCar");
        car->transform().setPosition({0, 0, 0});
        auto& rb = car->AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        car->AddComponent<BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        agent = &car->AddComponent<NavAgent>();
        agent->speed = 20.f;
        agent->acceleration = 10.f;
        nav = &car->AddComponent<NavigationScript>();
        nav->speed = 20;
        for (GameObject* c : cps) nav->checkPoints.emplace_back(c);
        GameObject& eye = child(*car, "RaycastPoint");
        eye.transform().setLocalPosition({0.f, 0.8f, 2.4f});
        eye.transform().setLocalRotation(glm::angleAxis(glm::radians(90.f), kUp));
        nav->raycastPoint = &eye;
    }
    // The checkpoint the agent is heading for.
    int heading() const {
        for (size_t i = 0; i < cps.size(); ++i)
            if (glm::length(agent->destination() - cps[i]->transform().position()) < 0.01f) return int(i);
        return -1;
    }
};

TEST(NavigationScript, FourCheckpointsAreVisitedZeroOneTwoAndAgain) {
    GridRig r;
    std::vector<int> seen;
    for (int i = 0; i < 5000 && seen.size() < 7; ++i) {
        r.e.frame(Time::kFixedStepUs);
        const int h = r.heading();
        if (seen.empty() || seen.back() != h) seen.push_back(h);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(NavAgent, DrivesTheRoadsAtItsSpeedAndBrakesToArrive) {
    GridRig r;
    r.nav->setEnabled(false);  // the agent alone, sent across the square
    r.frames(1);
    ASSERT_TRUE(r.agent->SetDestination({100.f, 0.f, 100.f}));
    float highest = 0.f;
    for (int i = 0; i < 2000 && r.agent->remainingDistance() > 0.f; ++i) {
        r.e.frame(Time::kFixedStepUs);
        const glm::vec3 p = r.car->transform().position();
        EXPECT_TRUE(std::abs(p.z) < 0.01f || std::abs(p.x - 100.f) < 0.01f) << "off the road at " << p.x << ", " << p.z;
        highest = std::max(highest, r.agent->currentSpeed());
    }
    EXPECT_NEAR(highest, 20.f, 0.01f);
    EXPECT_FLOAT_EQ(r.agent->currentSpeed(), 0.f);
    EXPECT_NEAR(glm::length(r.car->transform().position() - glm::vec3(100.f, 0.f, 100.f)), 0.f, 0.01f);
    // Facing up the second street, the way it came in.
    EXPECT_GT(glm::dot(r.car->transform().forward(), glm::vec3(0.f, 0.f, 1.f)), 0.99f);
}

TEST(NavigationScript, ThePlayerWithinTwentyFiveMetresOfTheRayStopsTheCar) {
    struct Case {
        float distance;
        bool stops;
    };
    for (const Case c : {Case{24.f, true}, Case{26.f, false}}) {
        GridRig r;
        r.agent->acceleration = 0.f;  // the car holds its place while it looks
        r.seconds(0.1f);
        const GameObject& eye = *r.nav->raycastPoint;
        // A 2 m box whose near face is `distance` along the ray.
        GameObject& coach = r.player(eye.transform().position() - eye.transform().right() * (c.distance + 1.f));
        coach.GetComponent<BoxCollider>()->size = glm::vec3(2.f);
        r.seconds(0.6f);
        EXPECT_EQ(r.agent->speed == 0.f, c.stops) << c.distance << " m";
    }
}

TEST(NavigationScript, TooFewOrUnreachableCheckpointsStopTheCarWithALogLine) {
    GridRig one(1);
    one.seconds(10.f);
    EXPECT_TRUE(one.e.log().contains("NavigationScript on NavCar: needs two checkpoints or more; it stays at the first"));
    EXPECT_EQ(one.heading(), 0);

    GridRig far;
    far.cps[0]->transform().setPosition({500.f, 0.f, 500.f});  // nowhere near a road
    far.seconds(10.f);
    bool logged = false;
    for (const std::string& l : far.e.log().lines()) logged |= l.rfind("NavAgent on NavCar: no road leads to", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_FLOAT_EQ(far.agent->currentSpeed(), 0.f);
    EXPECT_NEAR(glm::length(far.car->transform().position()), 0.f, 0.01f);
}

TEST(NavGraph, PathsJoinAtSharedEndsAndAreCached) {
    GridRig r;
    NavGraph& g = NavGraph::of(r.e);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(g.findPath({0, 0, 0}, {100, 0, 100}, corners));
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    EXPECT_NEAR(length, 200.f, 0.1f) << "round two sides of the square";
    const size_t cached = g.cachedPaths();
    ASSERT_TRUE(g.findPath({0, 0, 0}, {100, 0, 100}, corners));
    EXPECT_EQ(g.cachedPaths(), cached);
    EXPECT_EQ(g.nodeCount(), 40u) << "ten nodes a street, corners shared";
}

// The shipped traffic scene: the coach parked across the ring for ten minutes of game time.
TEST(TrafficScene, CarsQueueBehindACoachAcrossTheRingWithoutTouchingAndThenMoveOn) {
    Rig r;
    std::string error;
    ASSERT_TRUE(r.e.scenes().openNow(contentRoot() + "/scenes/traffic_test.json", false, 2, error)) << error;
    std::vector<AITrafficSpline*> cars = r.e.FindObjectsOfType<AITrafficSpline>();
    ASSERT_EQ(cars.size(), 20u);
    GameObject* coach = r.e.FindWithTag("Player");
    ASSERT_TRUE(coach);
    // Across the lane at the east of the ring, facing along the radius, resting on its wheels.
    coach->transform().setPosition({61.75f, 0.6f, 0.f});
    coach->transform().setRotation(glm::angleAxis(glm::radians(90.f), kUp));
    for (int i = 0; i < 10 * 60 * 50; ++i) r.e.frame(Time::kFixedStepUs);
    for (const AITrafficSpline* c : cars) EXPECT_FLOAT_EQ(c->follower->followSpeed, 0.f) << c->gameObject().name();
    // No two cars overlap: their centres stay more than a car's length apart along the lane.
    for (size_t a = 0; a < cars.size(); ++a)
        for (size_t b = a + 1; b < cars.size(); ++b)
            EXPECT_GT(glm::length(cars[a]->transform().position() - cars[b]->transform().position()), 4.5f)
                << cars[a]->gameObject().name() << " and " << cars[b]->gameObject().name();

    // With the coach gone the queue unwinds from its head, and a minute later every car has
    // covered a good part of the ring (stopping now and then behind a slower one).
    std::vector<float> travelled(cars.size(), 0.f), last(cars.size());
    for (size_t k = 0; k < cars.size(); ++k) last[k] = cars[k]->follower->distance();
    r.e.destroy(*coach);
    const float lap = cars[0]->follower->path->length();
    for (int i = 0; i < 60 * 50; ++i) {
        r.e.frame(Time::kFixedStepUs);
        for (size_t k = 0; k < cars.size(); ++k) {
            const float d = cars[k]->follower->distance();
            travelled[k] += d >= last[k] ? d - last[k] : d + lap - last[k];
            last[k] = d;
        }
    }
    for (size_t k = 0; k < cars.size(); ++k) EXPECT_GT(travelled[k], 150.f) << cars[k]->gameObject().name();
}

} // namespace
} // namespace cl::test
