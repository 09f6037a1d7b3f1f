// The frame's own cost: behaviour dispatch and repeating timers, measured against a peer engine.
//
// The peer workload (a Godot 3.2 script, run with Debian's godot3-server): 10,000 objects whose
// per-frame callback does `acc += delta`, and 1,000 repeating timers of 0.3 s + 1 ms * j, stepped
// 600 frames at a fixed 60 fps. Its script counts the timers' firings before the last frame's
// timers run, so its count is the one of 599 frames here: both say 14146.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace cl;

namespace {

constexpr std::int64_t kFrameUs = 16667;  // 60 frames a second

class PeerTicker : public Component {
public:
    float acc = 0.f;
    static void bind(Binder<PeerTicker>&) {}
    void Update() override { acc += engine().time().deltaTime; }
};

class PeerTimer : public Component {
public:
    int fired = 0;
    static void bind(Binder<PeerTimer>& b) { b.op("Tick", &PeerTimer::Tick); }
    void Tick() { ++fired; }
};

struct PeerWorld {
    Engine e;
    std::vector<PeerTimer*> timers;

    PeerWorld() {
        e.log().setEcho(false);
        e.types().add<PeerTicker>("PeerTicker");
        e.types().add<PeerTimer>("PeerTimer");
        Scene& s = e.adoptScene(std::make_unique<Scene>("peer", 2, ""), true);
        for (int i = 0; i < 10000; ++i) e.createObject("ticker", &s).AddComponent<PeerTicker>();
        for (int j = 0; j < 1000; ++j) {
            auto& t = e.createObject("timer", &s).AddComponent<PeerTimer>();
            const float period = 0.3f + 0.001f * float(j);
            t.InvokeRepeating("Tick", period, period);
            timers.push_back(&t);
        }
    }
    long fired() const {
        long n = 0;
        for (const PeerTimer* t : timers) n += t->fired;
        return n;
    }
};

} // namespace

// The whole peer workload: 600 frames from a fresh world (built outside the timing). The
// figure to set beside the peer's us_per_frame is the one printed as us_per_frame here.
static void BM_PeerWorkload600Frames(benchmark::State& state) {
    {
        PeerWorld check;
        check.e.frames(599, kFrameUs);
        state.counters["fired_in_599"] = double(check.fired());
        if (check.fired() != 14146) state.SkipWithError("the timers fired a different number of times than the peer's");
    }
    double us = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<PeerWorld>();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        w->e.frames(600, kFrameUs);
        us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = us / (600.0 * double(state.iterations()));
}
BENCHMARK(BM_PeerWorkload600Frames)->Unit(benchmark::kMillisecond);

namespace {
class Counter : public Component {
public:
    int ticks = 0;
    static void bind(Binder<Counter>&) {}
    void Update() override { ++ticks; }
};

// An object that takes part in no phase: the engine should not look at it during a frame.
class Inert : public Component {
public:
    static void bind(Binder<Inert>&) {}
};

std::size_t heapInUse() { return mallinfo2().uordblks; }
} // namespace

// One frame of N behaviours with a per-frame callback: the cost should grow linearly with N.
static void BM_UpdateDispatch(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::size_t before = heapInUse();
    auto e = std::make_unique<Engine>();
    e->log().setEcho(false);
    e->types().add<Counter>("Counter");
    Scene& s = e->adoptScene(std::make_unique<Scene>("bench", 2, ""), true);
    for (int i = 0; i < n; ++i) e->createObject("c", &s).AddComponent<Counter>();
    e->frames(2, kFrameUs);  // started and settled
    const std::size_t after = heapInUse();
    for (auto _ : state) e->frame(kFrameUs);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_object"] = double(after - before) / n;
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMicrosecond);

// One frame of 10,000 disabled behaviours, and of 10,000 objects whose components have no
// per-frame callback: both should cost next to nothing.
static void BM_Frame10kDisabled(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    e.types().add<Counter>("Counter");
    Scene& s = e.adoptScene(std::make_unique<Scene>("bench", 2, ""), true);
    for (int i = 0; i < 10000; ++i) e.createObject("c", &s).AddComponent<Counter>().setEnabled(false);
    e.frame(kFrameUs);
    for (auto _ : state) e.frame(kFrameUs);
}
BENCHMARK(BM_Frame10kDisabled)->Unit(benchmark::kMicrosecond);

static void BM_Frame10kWithoutCallbacks(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    e.types().add<Inert>("Inert");
    Scene& s = e.adoptScene(std::make_unique<Scene>("bench", 2, ""), true);
    for (int i = 0; i < 10000; ++i) e.createObject("c", &s).AddComponent<Inert>();
    e.frame(kFrameUs);
    for (auto _ : state) e.frame(kFrameUs);
}
BENCHMARK(BM_Frame10kWithoutCallbacks)->Unit(benchmark::kMicrosecond);
