// Reading scene files: JSON text to the value tree or the compact tree alone, whole scenes of growing size (linear
// growth), and a shipped level with and without its vehicle templates already read.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/runner/Session.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

using namespace cl;

namespace {

class Ticker : public Component {
public:
    float weight = 1.f;
    std::string label;
    Ref<GameObject> next;
    static void bind(Binder<Ticker>& b) {
        b.field("weight", &Ticker::weight).field("label", &Ticker::label).field("next", &Ticker::next);
    }
};

// Objects with a transform, a parent, a component, fields and a reference: `bytes` of them.
std::string sceneText(std::int64_t bytes, int& objects) {
    std::ostringstream ss;
    ss << "{\"objects\": [";
    int n = 0;
    while (ss.tellp() < bytes) {
        if (n) ss << ",\n";
        ss << "{\"id\": \"o" << n << "\", \"name\": \"Object " << n << "\", \"position\": [" << n % 97 << ", 0.5, "
           << n % 89 << "], \"rotation\": [0, " << n % 360 << ", 0]";
        if (n) ss << ", \"parent\": \"o" << (n - 1) / 8 << "\"";
        ss << ", \"components\": [{\"type\": \"Ticker\", \"fields\": {\"weight\": 0.25, \"label\": \"tick\", "
              "\"next\": {\"ref\": \"o"
           << n / 2 << "\"}}}]}";
        ++n;
    }
    ss << "]}";
    objects = n;
    return ss.str();
}

std::string contentRoot() { return std::string(COACHLINE_SOURCE_DIR) + "/content"; }

} // namespace

static void BM_ParseJson(benchmark::State& state) {
    int objects = 0;
    const std::string text = sceneText(state.range(0) << 20, objects);
    for (auto _ : state) {
        Value v;
        JsonError err;
        if (!parseJson(text, v, err)) state.SkipWithError(err.what.c_str());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseJson)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Text to the compact tree the scene reader walks.
static void BM_ParseJsonTree(benchmark::State& state) {
    int objects = 0;
    const std::string text = sceneText(state.range(0) << 20, objects);
    for (auto _ : state) {
        JsonTree tree;
        JsonError err;
        if (!parseJson(text, tree, err)) state.SkipWithError(err.what.c_str());
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseJsonTree)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Text to a scene of objects (not yet open), and the scene dropped again.
static void BM_ReadScene(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    e.types().add<Ticker>("Ticker");
    int objects = 0;
    const std::string text = sceneText(state.range(0) << 20, objects);
    for (auto _ : state) {
        std::string err;
        auto scene = readSceneText(e, text, "bench.json", "bench", 2, err);
        if (!scene) state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
    state.counters["objects"] = objects;
}
BENCHMARK(BM_ReadScene)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The park level (twelve vehicle templates to choose from) read from its file, as a level load does: `cold` reads the vehicle
// templates too (the first load of a session), warm finds them read already.
static void levelRead(benchmark::State& state, bool cold) {
    Settings s;
    s.contentRoot = contentRoot();
    s.storePath = "/tmp/coachline_bench_scene.db";
    s.freshStore = true;
    s.analyticsPath = "-";
    s.quiet = true;
    s.audio = "silent";
    std::unique_ptr<Session> session;
    auto start = [&] {
        session = std::make_unique<Session>(s);
        std::string err;
        if (!session->start(err)) state.SkipWithError(err.c_str());
    };
    start();
    const std::string file = contentRoot() + "/scenes/level_park.json";
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        std::string err;
        auto scene = readSceneFile(session->engine(), file, "level", 3, err);
        if (!scene) state.SkipWithError(err.c_str());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
static void BM_LevelReadColdTemplates(benchmark::State& state) { levelRead(state, true); }
static void BM_LevelReadWarmTemplates(benchmark::State& state) { levelRead(state, false); }
BENCHMARK(BM_LevelReadColdTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelReadWarmTemplates)->Unit(benchmark::kMillisecond);
