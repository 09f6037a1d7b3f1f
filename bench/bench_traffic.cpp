// What traffic costs a frame: cars following their paths, sensing and navigating.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavRoad.h"
#include "platform/nav/SplineFollower.h"
#include "platform/nav/SplinePath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AITrafficSpline.h"
#include "traffic/NavigationScript.h"

using namespace cl;

namespace {

// The body is kinematic with gravity off, so it moves only where it is put and not by forces. The
// box spans 0.15 to 1.55 m in height, clear of the ground, and reaches 2.1 m ahead of the origin,
// which the sensor and ray offsets below rely on.
GameObject& carBody(Engine& e, const char* name) {
    GameObject& o = e.createObject(name);
    o.setTag("Traffic");
    auto& rb = o.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& body = o.AddComponent<BoxCollider>();
    body.size = {1.8f, 1.4f, 4.2f};
    body.center = {0.f, 0.85f, 0.f};
    return o;
}

// `spline` cars around a 300 m ring (they queue and pull away, as in town) and `nav` cars
// touring a 5 by 5 grid of 50 m blocks; 60 frames a second, a fixed step in most.
void trafficFrame(benchmark::State& state, int spline, int nav) {
    Engine e{EngineConfig{Clock::Mode::Stepped, COACHLINE_SOURCE_DIR "/content"}};
    e.log().setEcho(false);
    registerPlatformTypes(e.types());
    registerGameTypes(e.types());
    // Its top face lies at y = 0 (-0.5 plus half of 1), and it reaches 1000 m each way, under both
    // the ring and the grid.
    GameObject& ground = e.createObject("Ground");
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.AddComponent<BoxCollider>().size = {2000.f, 1.f, 2000.f};

    auto& lane = e.createObject("Lane").AddComponent<SplinePath>();
    const float radius = 300.f;
    for (int k = 0; k < 24; ++k) {
        const float a = 2.f * 3.14159265f * float(k) / 24.f;
        lane.points.push_back({radius * std::cos(a), 0.f, radius * std::sin(a)});
    }
    // The circle's circumference, about 1885 m, stands in for the spline's length: 60 cars start
    // about 31 m apart, 120 about 16 m.
    const float lap = 2.f * 3.14159265f * radius;
    for (int i = 0; i < spline; ++i) {
        GameObject& o = carBody(e, "RingCar");
        auto& f = o.AddComponent<SplineFollower>();
        f.path = &lane;
        f.startDistance = lap * float(i) / float(std::max(spline, 1));
        // Speeds cycle from 8 to 12, so every fifth car has a slower one ahead: a 31 m gap closing
        // at 4 m/s is gone in about 8 s, within the warm-up.
        f.followSpeed = 8.f + float(i % 5);
        o.AddComponent<AITrafficSpline>().follower = &f;
        GameObject& sensor = e.createObject("Sensor", nullptr, &o);
        // The zone runs from 2.3 to 8.3 m ahead, starting 0.2 m past the car's own box so that it
        // doesn't overlap it.
        sensor.transform().setLocalPosition({0.f, 0.9f, 5.3f});
        auto& zone = sensor.AddComponent<BoxCollider>();
        zone.isTrigger = true;
        zone.size = {1.6f, 1.2f, 6.f};
    }

    const int n = 6;  // streets each way
    // The grid starts at x = 500, 200 m beyond the ring's edge, so the two groups stay apart.
    const float block = 50.f, x0 = 500.f;
    for (int i = 0; i < n; ++i) {
        GameObject& ns = e.createObject("Street");
        ns.transform().setPosition({x0 + block * float(i), 0.f, block * float(n - 1) * 0.5f});
        ns.AddComponent<NavRoad>().length = block * float(n - 1);
        GameObject& ew = e.createObject("Street");
        ew.transform().setPosition({x0 + block * float(n - 1) * 0.5f, 0.f, block * float(i)});
        // The quarter turn lays the street's length along x.
        ew.transform().setRotation(glm::angleAxis(glm::radians(90.f), kUp));
        ew.AddComponent<NavRoad>().length = block * float(n - 1);
    }
    std::vector<GameObject*> points;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            points.push_back(&e.createObject("CheckPoint"));
            points.back()->transform().setPosition({x0 + block * float(i), 0.f, block * float(j)});
        }
    for (int c = 0; c < nav; ++c) {
        GameObject& o = carBody(e, "NavCar");
        // 7 shares no factor with the 36 crossings, so the first 36 cars start on different ones;
        // car 36 shares car 0's.
        o.transform().setPosition(points[size_t(c * 7) % points.size()]->transform().position());
        o.AddComponent<NavAgent>().speed = 8.f;
        auto& script = o.AddComponent<NavigationScript>();
        // Car 0 gets crossings 3, 14, 25 and 0: the last offset is 36, so each tour ends where it
        // began.
        for (int k = 0; k < 4; ++k) script.checkPoints.emplace_back(points[size_t(c * 7 + k * 11 + 3) % points.size()]);
        GameObject& eye = e.createObject("RaycastPoint", nullptr, &o);
        // 0.3 m ahead of the car's own box, so a ray from here starts outside it.
        eye.transform().setLocalPosition({0.f, 0.8f, 2.4f});
        eye.transform().setLocalRotation(glm::angleAxis(glm::radians(90.f), kUp));
        script.raycastPoint = &eye;
    }
    const std::int64_t frameUs = 16667;
    for (int i = 0; i < 600; ++i) e.frame(frameUs);  // 10 s: queues formed, routes cached
    for (auto _ : state) e.frame(frameUs);
    state.counters["cars"] = double(spline + nav);
}

} // namespace

// With no cars, the ground, lane, streets and checkpoints are still built, so the difference
// between runs is the cars' cost.
static void BM_TrafficFrame(benchmark::State& state) { trafficFrame(state, int(state.range(0)), int(state.range(1))); }
// The empty world, for the cost of the frame itself; then 100 cars (60 on the ring, 40 in the grid).
BENCHMARK(BM_TrafficFrame)->Args({0, 0})->Args({60, 40})->Args({120, 80})->Unit(benchmark::kMicrosecond);
