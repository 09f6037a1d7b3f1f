// What the photo key costs the game's frames at 1280x720 under SDL's offscreen driver with
// Mesa's software rasteriser (vsync off, a glFinish per frame so the figure is the whole frame).
// Each iteration is the frame in which a picture is asked for (the window's frame, then the
// 5120x2880 picture drawn and its read-back started) and the next frame (which collects the
// pixels and hands them to the writer). Argument 0 asks for no picture: the two plain frames;
// argument 2 times only the second, collecting frame.
// The PNG encoding runs on the writer's thread and is waited for outside the timing.
// Run with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=536870912 ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen bench_photo
#include <benchmark/benchmark.h>

#ifdef COACHLINE_BENCH_FRONTEND
#include <algorithm>
#include <filesystem>
#include <string>

#include "WindowedLevel.h"
#include "frontend/GlHeaders.h"
#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/render/ScreenCapture.h"

namespace {

void BM_PhotoFrames(benchmark::State& state) {
    const bool photo = state.range(0) != 0, collectOnly = state.range(0) == 2;
    bench::WindowedLevel level("2", COACHLINE_SOURCE_DIR "/tests/scenarios/test_plan.json", "photo");
    std::string error;
    if (!level.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frame = [&] { level.finishedFrame(); };
    for (int i = 0; i < 192; ++i) frame();
    cl::Engine& e = level.engine();
    cl::GameObject* gcObject = e.findPath("GameController");
    auto* gc = gcObject ? gcObject->GetComponent<cl::GameControllerScript>() : nullptr;
    if (!gc) {
        state.SkipWithError("the level has no GameController");
        return;
    }
    gc->skipCutScene();
    gc->toggleEngine();
    for (int i = 0; i < 30; ++i) frame();
    const std::string folder = std::filesystem::temp_directory_path().string() + "/coachline_bench_photos";
    std::filesystem::remove_all(folder);
    cl::ScreenCapture& capture = cl::ScreenCapture::of(e);
    capture.setFolder(folder);
    e.log().keepAll();
    auto written = [&] {
        return std::count_if(e.log().lines().begin(), e.log().lines().end(),
                             [](const std::string& l) { return l.rfind("screenshot written to ", 0) == 0; });
    };
    for (auto _ : state) {
        if (photo) capture.request(4);
        if (collectOnly) state.PauseTiming();
        frame();
        if (collectOnly) state.ResumeTiming();
        frame();
        state.PauseTiming();
        // The encoder is left to finish, so it takes no time from the frames measured.
        if (photo) {
            const auto want = std::count_if(e.log().lines().begin(), e.log().lines().end(), [](const std::string& l) {
                return l.rfind("screenshot taken: ", 0) == 0;
            });
            while (written() < want) frame();
            std::filesystem::remove_all(folder);
        }
        e.log().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhotoFrames)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#else

namespace {
void BM_PhotoFrames(benchmark::State& state) { state.SkipWithError("built without the frontend"); }
BENCHMARK(BM_PhotoFrames);
} // namespace

#endif
