// The time-rewind recorder with 200 recorded bodies: the cost of recording one fixed step, of
// playing one step back, and the memory the history takes per body and second.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rewind/RewindRecorder.h"
#include "platform/rewind/Rewindable.h"

namespace {

constexpr int kBodies = 200;

struct Pile {
    cl::Engine e;

    Pile() {
        e.log().setEcho(false);
        cl::registerPlatformTypes(e.types());
        cl::Scene& s = e.adoptScene(std::make_unique<cl::Scene>("bench", 2, ""), true);
        cl::GameObject& g = e.createObject("Ground", &s);
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.AddComponent<cl::BoxCollider>().size = {400.f, 1.f, 400.f};
        for (int i = 0; i < kBodies; ++i) {
            cl::GameObject& o = e.createObject("Box", &s);
            o.transform().setPosition({float(i % 20) * 3.f, 0.5f + float(i / 100) * 1.5f, float(i / 20 % 5) * 3.f});
            o.AddComponent<cl::Rigidbody>().mass = 20.f;
            o.AddComponent<cl::BoxCollider>();
            o.AddComponent<cl::Rewindable>();
        }
        // A full history.
        e.frames(cl::RewindRecorder::of(e).capacitySteps(), cl::Time::kFixedStepUs);
    }
    cl::RewindRecorder& recorder() { return cl::RewindRecorder::of(e); }
};

// Recording alone: what every fixed step of a level pays.
void BM_RecordStep(benchmark::State& state) {
    Pile p;
    cl::RewindRecorder& r = p.recorder();
    for (auto _ : state) r.step(cl::Time::fixedDeltaTime());
    state.counters["bodies"] = double(r.trackedBodies());
    state.counters["bytes_per_body_second"] = double(cl::RewindRecorder::kBytesPerBodySecond);
    state.counters["history_bytes"] = double(r.historyBytes());
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond);

// Playing one step back, poses only (the physics step that follows is the physics bench's).
void BM_PlayBackStep(benchmark::State& state) {
    Pile p;
    cl::RewindRecorder& r = p.recorder();
    r.StartRewind();
    int n = 0;
    for (auto _ : state) {
        if (++n == r.capacitySteps() - 1) {
            state.PauseTiming();
            r.StopRewind();
            p.e.frames(r.capacitySteps(), cl::Time::kFixedStepUs);
            r.StartRewind();
            n = 0;
            state.ResumeTiming();
        }
        r.step(cl::Time::fixedDeltaTime());
    }
}
BENCHMARK(BM_PlayBackStep)->Unit(benchmark::kMicrosecond);

// A whole fixed step of the 200-body world, recorder included.
void BM_FixedStepWithRecording(benchmark::State& state) {
    Pile p;
    for (auto _ : state) p.e.frame(cl::Time::kFixedStepUs);
}
BENCHMARK(BM_FixedStepWithRecording)->Unit(benchmark::kMicrosecond);

} // namespace
