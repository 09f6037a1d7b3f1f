// The shipped levels of content/scenes/plan.json, by build index (2-6, the Learning levels):
//  - BM_LoadLevelWithWorld/N: reading and opening the level and the shared town it plays in, in
//    a fresh session (templates read cold), as the menu's load does; counter "meshes";
//  - BM_LevelFrameDriving/N: one headless frame while the autopilot drives the level's route
//    (the coach under way, lights, checks and bays live); counter "rtf" is game seconds per
//    wall second on this thread. The clock starts once the coach is in the level: the frames
//    before it open the level and the town, which BM_LoadLevelWithWorld times (counted in
//    "load_frames"; they weighed most on the shortest drive).
// Run: build/bench/bench_levels (goals: a load under 50 ms, rtf 1000 or more).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/runner/Autopilot.h"
#include "app/runner/Session.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"

using namespace cl;

namespace {

Settings levelSettings(const std::string& scene) {
    Settings s;
    s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
    s.storePath = "/tmp/coachline_bench_levels.db";
    s.freshStore = true;
    s.analyticsPath = "-";
    s.quiet = true;
    s.scene = scene;
    return s;
}

void BM_LoadLevelWithWorld(benchmark::State& state) {
    const int index = int(state.range(0));
    size_t meshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(levelSettings("1"));
        std::string err;
        if (!session->start(err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        SceneManager& scenes = session->engine().scenes();
        const ScenePlanEntry* level = scenes.entry(index);
        const ScenePlanEntry* world = scenes.entry(42);
        if (!level || !world) {
            state.SkipWithError("the plan lacks the level or the world");
            return;
        }
        const std::string levelFile = session->engine().contentPath(level->file);
        const std::string worldFile = session->engine().contentPath(world->file);
        state.ResumeTiming();
        if (!scenes.openNow(levelFile, false, index, err) || !scenes.openNow(worldFile, true, 42, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        state.PauseTiming();
        meshes = session->engine().FindObjectsOfType<MeshRenderer>(true).size();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["meshes"] = double(meshes);
}
BENCHMARK(BM_LoadLevelWithWorld)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);

void BM_LevelFrameDriving(benchmark::State& state) {
    const std::string scene = std::to_string(state.range(0));
    double gameSeconds = 0, wallSeconds = 0;
    std::int64_t frames = 0, loadFrames = 0;
    // Timed by hand, frame by frame: each iteration is one whole autopilot drive of the level.
    for (auto _ : state) {
        Session session(levelSettings(scene));
        std::string err;
        if (!session.start(err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        const double dt = double(levelSettings(scene).dtUs) * 1e-6;
        std::int64_t driven = 0;
        bool coachIn = false;
        auto start = std::chrono::steady_clock::now();
        const auto frame = [&] {
            session.frame();
            if (coachIn) {
                ++driven;
            } else {
                ++loadFrames;
                coachIn = session.engine().FindObjectOfType<VehicleController>() != nullptr;
                start = std::chrono::steady_clock::now();
            }
            return true;
        };
        AutopilotResult r;
        if (!runAutopilot(session.engine(), frame, r, err) || !r.cleared || !driven) {
            state.SkipWithError(err.empty() ? r.line().c_str() : err.c_str());
            return;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall / double(driven));
        wallSeconds += wall;
        gameSeconds += double(driven) * dt;
        frames += driven;
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["load_frames"] = double(loadFrames) / double(state.iterations());
    state.counters["rtf"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_LevelFrameDriving)->DenseRange(2, 6)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

} // namespace
