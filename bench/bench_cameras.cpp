// Frames per second at 1280x720 under SDL's offscreen driver with Mesa's software rasteriser,
// vsync off, each frame waiting for the one before as the game does, with the cameras that draw
// into HUD pictures at work: the minimap's overhead camera and the cockpit view's reverse camera,
// beside the main view. The argument is 0 for the same level with those cameras off, 1 with them
// on.
//  - BM_CamerasLevel: the cameras test level with its coach's reverse camera on, the minimap
//    following the coach;
//  - BM_SignallingLevel: the signalling level (the heaviest test level) with a reverse camera on
//    its coach as the vehicle templates carry it, and a minimap camera added above the coach.
// Time is the wall clock a frame; CPU is the whole process's (the rasteriser's threads too).
// Run with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=536870912 ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen bench_cameras
#include <benchmark/benchmark.h>

#ifdef COACHLINE_BENCH_FRONTEND
#include <filesystem>
#include <string>

#include "WindowedLevel.h"
#include "frontend/GlHeaders.h"
#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "presentation/minimapRotation.h"

namespace {

void runLevel(benchmark::State& state, const std::string& scene) {
    const bool withTargets = state.range(0) != 0;
    bench::WindowedLevel level(scene, "", "cameras");
    std::string error;
    if (!level.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frame = [&] { level.frame(); };
    for (int i = 0; i < 192; ++i) frame();
    cl::Engine& e = level.engine();
    cl::GameObject* gcObject = e.findPath("GameController");
    auto* gc = gcObject ? gcObject->GetComponent<cl::GameControllerScript>() : nullptr;
    if (!gc || !gc->playerRef) {
        state.SkipWithError("the level has no GameController or no coach");
        return;
    }
    gc->skipCutScene();
    gc->toggleEngine();
    cl::GameObject* coach = gc->playerRef.get();
    // The reverse camera (the camera on the coach's first child), or one placed and set as the
    // vehicle templates carry it; and a minimap camera.
    cl::Transform* first = coach->transform().child(0);
    cl::Camera* reverse = first ? first->gameObject().GetComponent<cl::Camera>() : nullptr;
    if (!reverse) {
        cl::GameObject& point = e.createObject("BenchReverseCamera");
        point.transform().setParent(&coach->transform(), false);
        point.transform().setLocalPosition({0.f, 2.95f, -5.65f});
        point.transform().setLocalRotation(glm::quat(glm::radians(glm::vec3(30.f, 180.f, 0.f))));
        reverse = &point.AddComponent<cl::Camera>();
        reverse->fieldOfView = 70.f;
        reverse->nearClip = 0.2f;
        reverse->farClip = 60.f;
        reverse->targetTexture = "reverse";
    }
    reverse->setEnabled(true);
    if (!e.FindObjectOfType<cl::minimapRotation>()) {
        auto& mini = e.createObject("BenchMinimap");
        mini.transform().setPositionAndRotation({0.f, 120.f, 0.f}, glm::quat(glm::radians(glm::vec3(90.f, 0.f, 0.f))));
        auto& cam = mini.AddComponent<cl::Camera>();
        cam.targetTexture = "minimap";
        cam.orthographic = true;
        cam.orthographicSize = 45.f;
    }
    if (!withTargets)
        for (cl::Camera* c : cl::textureCameras(e)) c->setEnabled(false);
    for (int i = 0; i < 30; ++i) frame();
    if (withTargets && cl::textureCameras(e).size() < 2) {
        state.SkipWithError("fewer than two cameras draw into pictures");
        return;
    }
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["scale"] = level.app().renderScale();
}

void BM_CamerasLevel(benchmark::State& state) { runLevel(state, "content/scenes/level_cameras.json"); }
BENCHMARK(BM_CamerasLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SignallingLevel(benchmark::State& state) { runLevel(state, "content/scenes/level_signalling.json"); }
BENCHMARK(BM_SignallingLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

#else

namespace {
void BM_CamerasLevel(benchmark::State& state) { state.SkipWithError("built without the frontend"); }
BENCHMARK(BM_CamerasLevel);
} // namespace

#endif
