// One fixed physics step, and one whole frame, of a scene with a coach, 100 dynamic boxes and
// 20 trigger volumes, every box kept awake (resting bodies would fall asleep and cost nothing);
// and the cost of reading the velocity of every body of a large world.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTypes.h"

namespace {

struct Yard {
    cl::Engine e;
    cl::InputControl* accel = nullptr;
    std::vector<cl::Rigidbody*> boxes;

    Yard() {
        e.log().setEcho(false);
        cl::registerPhysicsTypes(e.types());
        cl::registerVehicleTypes(e.types());
        cl::Scene& s = e.adoptScene(std::make_unique<cl::Scene>("bench", 2, ""), true);
        cl::GameObject& g = e.createObject("Ground", &s);
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.AddComponent<cl::BoxCollider>().size = {400.f, 1.f, 400.f};
        for (int i = 0; i < 100; ++i) {
            cl::GameObject& o = e.createObject("Box", &s);
            o.transform().setPosition({-20.f + float(i % 10) * 4.f, 0.5f + float(i / 50), 20.f + float(i / 10 % 5) * 4.f});
            auto& rb = o.AddComponent<cl::Rigidbody>();
            rb.mass = 20.f;
            o.AddComponent<cl::BoxCollider>();
            boxes.push_back(&rb);
        }
        for (int i = 0; i < 20; ++i) {
            cl::GameObject& t = e.createObject("Zone", &s);
            t.transform().setPosition({-30.f + float(i) * 3.f, 1.f, 0.f});
            auto& c = t.AddComponent<cl::BoxCollider>();
            c.size = {2.f, 2.f, 2.f};
            c.isTrigger = true;
        }
        cl::GameObject& coach = e.createObject("Coach", &s);
        coach.transform().setPosition({0.f, 0.6f, -10.f});
        coach.AddComponent<cl::Rigidbody>().mass = 3000.f;
        auto& body = coach.AddComponent<cl::BoxCollider>();
        body.size = {2.5f, 3.f, 11.f};
        body.center = {0.f, 1.85f, 0.f};
        auto& vc = coach.AddComponent<cl::VehicleController>();
        const glm::vec3 at[4] = {{-0.95f, 0.f, 3.6f}, {0.95f, 0.f, 3.6f}, {-0.95f, 0.f, -3.6f}, {0.95f, 0.f, -3.6f}};
        cl::Ref<cl::GameObject>* refs[4] = {&vc.wheelFL, &vc.wheelFR, &vc.wheelRL, &vc.wheelRR};
        for (int i = 0; i < 4; ++i) {
            cl::GameObject& w = e.createObject("Wheel", &s, &coach);
            w.transform().setLocalPosition(at[i]);
            *refs[i] = &w;
        }
        accel = &e.createObject("Accelerator", &s).AddComponent<cl::InputControl>();
        vc.SetInputs({accel});
        vc.StartEngine(1);
        // Settled and built; the engine idles, so the workload stays the same however long it runs.
        e.frames(25, cl::Time::kFixedStepUs);
    }
    void wakeBoxes() {
        for (cl::Rigidbody* rb : boxes) rb->WakeUp();
    }
    int awake() const {
        int n = 0;
        for (cl::Rigidbody* rb : boxes) n += rb->IsSleeping() ? 0 : 1;
        return n;
    }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
    Yard y;
    cl::PhysicsWorld& w = cl::PhysicsWorld::of(y.e);
    for (auto _ : state) {
        y.wakeBoxes();
        w.step(cl::Time::fixedDeltaTime());
        w.dispatchContacts();
    }
    state.counters["awake_boxes"] = y.awake();
}
BENCHMARK(BM_PhysicsFixedStep);

void BM_PhysicsSceneFrame(benchmark::State& state) {
    Yard y;
    for (auto _ : state) {
        y.wakeBoxes();
        y.e.frame(16667);
    }
    state.counters["awake_boxes"] = y.awake();
}
BENCHMARK(BM_PhysicsSceneFrame);

// Reading the velocity of each of 3,000 bodies: a read must not walk the whole world.
void BM_VelocityOf3000Bodies(benchmark::State& state) {
    cl::Engine e;
    e.log().setEcho(false);
    cl::registerPhysicsTypes(e.types());
    cl::Scene& s = e.adoptScene(std::make_unique<cl::Scene>("bench", 2, ""), true);
    std::vector<cl::Rigidbody*> bodies;
    for (int i = 0; i < 3000; ++i) {
        cl::GameObject& o = e.createObject("Body", &s);
        o.transform().setPosition({float(i % 60) * 3.f, 10.f, float(i / 60) * 3.f});
        auto& rb = o.AddComponent<cl::Rigidbody>();
        rb.useGravity = false;
        o.AddComponent<cl::BoxCollider>();
        bodies.push_back(&rb);
    }
    e.frame(cl::Time::kFixedStepUs);
    for (auto _ : state)
        for (cl::Rigidbody* rb : bodies) benchmark::DoNotOptimize(rb->velocity());
    state.SetItemsProcessed(state.iterations() * std::int64_t(bodies.size()));
}
BENCHMARK(BM_VelocityOf3000Bodies)->Unit(benchmark::kMicrosecond);

} // namespace
