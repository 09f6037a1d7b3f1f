// Engine dispatch, timers and scene loading.
#include <benchmark/benchmark.h>


#include "platform/core/Engine.h"

using namespace cl;

namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    float weight = 1.f;
    std::string label;
    Ref<GameObject> next;
    static void bind(Binder<Ticker>& b) {
        b.field("ticks", &Ticker::ticks).field("weight", &Ticker::weight).field("label", &Ticker::label);
        b.field("next", &Ticker::next);
        b.op("Tick", &Ticker::Tick);
    }
    void Tick() { ++ticks; }
    void Update() override { ticks += 1; }
};

Scene& openScene(Engine& e) { return e.adoptScene(std::make_unique<Scene>("bench", 2, ""), true); }

} // namespace

// One frame with 10,000 behaviours that each do a little work per frame.
static void BM_FrameDispatch10k(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    e.types().add<Ticker>("Ticker");
    Scene& s = openScene(e);
    for (int i = 0; i < 10000; ++i) e.createObject("t" + std::to_string(i), &s).AddComponent<Ticker>();
    e.frame(16667);
    for (auto _ : state) e.frame(16667);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// 10,000 repeating calls by operation name, due across one second of game time: one second of
// 60 frames per iteration. The owners are disabled so only their timers run; the same second
// without timers is measured beside it, as the frames' own cost.
static void repeatingCalls(benchmark::State& state, bool withTimers) {
    Engine e;
    e.log().setEcho(false);
    e.types().add<Ticker>("Ticker");
    Scene& s = openScene(e);
    for (int i = 0; i < 10000; ++i) {
        Ticker& t = e.createObject("t" + std::to_string(i), &s).AddComponent<Ticker>();
        t.setEnabled(false);
        if (withTimers) t.InvokeRepeating("Tick", float(i) / 10000.f, 1.f);
    }
    for (auto _ : state) e.frames(60, 16667);
    state.SetItemsProcessed(state.iterations() * 10000);
}
static void BM_RepeatingCalls10kPerSecond(benchmark::State& state) { repeatingCalls(state, true); }
static void BM_SecondOf10kIdleObjects(benchmark::State& state) { repeatingCalls(state, false); }
BENCHMARK(BM_RepeatingCalls10kPerSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondOf10kIdleObjects)->Unit(benchmark::kMillisecond);
