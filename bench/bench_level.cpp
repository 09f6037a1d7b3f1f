// A whole headless frame of the level test scene with the coach driving.
#include <benchmark/benchmark.h>

#include "app/runner/Session.h"
#include "level/GameControllerScript.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/InputControl.h"

using namespace cl;

static void BM_LevelTestFrame(benchmark::State& state) {
    Settings s;
    s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
    s.storePath = "/tmp/coachline_bench_level.db";
    s.freshStore = true;
    s.analyticsPath = "-";
    s.quiet = true;
    s.scene = "2";
    s.planPath = COACHLINE_SOURCE_DIR "/tests/scenarios/test_plan.json";
    Session session(s);
    std::string err;
    if (!session.start(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    Engine& e = session.engine();
    for (int i = 0; i < 200; ++i) session.frame();
    auto* gc = e.FindObjectOfType<GameControllerScript>();
    gc->skipCutScene();
    gc->toggleEngine();
    e.findPath("Canvas/Controls/Accelerator")->GetComponent<InputControl>()->press();
    for (auto _ : state) session.frame();
}
BENCHMARK(BM_LevelTestFrame)->Unit(benchmark::kMicrosecond);
