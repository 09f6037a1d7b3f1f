// One fixed physics step, and one whole frame, of a scene with a coach, 100 dynamic boxes and
// 20 trigger volumes, every box kept awake (resting bodies would fall asleep and cost nothing);
// and the cost of reading the velocity of every body of a large world.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTypes.h"

// Every allocation of the program is counted, so a benchmark can show a step allocates nothing.
// (The replacement new and delete pair up through malloc and free, which the compiler cannot see.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::size_t gAllocations = 0;
}
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

namespace {
// Turns up a trigger's overlaps, so the contact bookkeeping has stays to carry every step.
class Presence : public cl::Component {
public:
    int stays = 0;
    static void bind(cl::Binder<Presence>&) {}
    void OnTriggerStay(cl::Collider&) override { ++stays; }
};
} // namespace

// One fixed step of 1,000 boxes resting on the ground in contact (kept awake) with 40 trigger
// volumes over them: the contact and trigger bookkeeping, with the allocations per step.
void BM_ContactStep1000Bodies(benchmark::State& state) {
    cl::Engine e;
    e.log().setEcho(false);
    cl::registerPhysicsTypes(e.types());
    e.types().add<Presence>("Presence");
    cl::Scene& s = e.adoptScene(std::make_unique<cl::Scene>("bench", 2, ""), true);
    cl::GameObject& g = e.createObject("Ground", &s);
    g.transform().setPosition({0.f, -0.5f, 0.f});
    g.AddComponent<cl::BoxCollider>().size = {400.f, 1.f, 400.f};
    std::vector<cl::Rigidbody*> bodies;
    for (int i = 0; i < 1000; ++i) {
        cl::GameObject& o = e.createObject("Box", &s);
        o.transform().setPosition({float(i % 40) * 1.5f, 0.5f, float(i / 40) * 1.5f});
        bodies.push_back(&o.AddComponent<cl::Rigidbody>());
        o.AddComponent<cl::BoxCollider>();
    }
    for (int i = 0; i < 40; ++i) {
        cl::GameObject& t = e.createObject("Zone", &s);
        t.transform().setPosition({float(i) * 1.5f, 0.5f, 10.f});
        auto& c = t.AddComponent<cl::BoxCollider>();
        c.size = {1.f, 1.f, 8.f};
        c.isTrigger = true;
        t.AddComponent<Presence>();
    }
    e.frames(10, cl::Time::kFixedStepUs);
    cl::PhysicsWorld& w = cl::PhysicsWorld::of(e);
    std::size_t allocations = 0;
    for (auto _ : state) {
        for (cl::Rigidbody* rb : bodies) rb->WakeUp();
        const std::size_t before = gAllocations;
        w.step(cl::Time::fixedDeltaTime());
        w.dispatchContacts();
        allocations += gAllocations - before;
    }
    state.counters["allocations_per_step"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_ContactStep1000Bodies)->Unit(benchmark::kMicrosecond);

// A world of 3,000 bodies where one collider is turned off and on again every step: only that
// body should be rebuilt, not every body of the world.
void BM_OneChangeIn3000Bodies(benchmark::State& state) {
    cl::Engine e;
    e.log().setEcho(false);
    cl::registerPhysicsTypes(e.types());
    cl::Scene& s = e.adoptScene(std::make_unique<cl::Scene>("bench", 2, ""), true);
    cl::BoxCollider* toggled = nullptr;
    for (int i = 0; i < 3000; ++i) {
        cl::GameObject& o = e.createObject("Body", &s);
        o.transform().setPosition({float(i % 60) * 3.f, 10.f, float(i / 60) * 3.f});
        o.AddComponent<cl::Rigidbody>().useGravity = false;
        toggled = &o.AddComponent<cl::BoxCollider>();
    }
    cl::PhysicsWorld& w = cl::PhysicsWorld::of(e);
    e.frame(cl::Time::kFixedStepUs);
    for (auto _ : state) {
        toggled->setEnabled(!toggled->enabled());
        w.ensureBuilt();
    }
}
BENCHMARK(BM_OneChangeIn3000Bodies)->Unit(benchmark::kMicrosecond);
