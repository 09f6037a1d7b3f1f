// Frames per second at 1280x720 under SDL's offscreen driver with Mesa's software rasteriser,
// vsync off, each frame waiting for the one before to be drawn, as the game's own loop does, so
// the figure is the whole frame:
//  - BM_Level/N: the test level of build index N of the real game, after its intro with the
//    engine started, through the window's own frame (events, game step, 3D view, HUD);
//  - BM_ShippedLevel/N: the same for level N of the shipped plan (the town around it);
//    BM_ShippedLevelWhole/N with the 3D view at the window's whole size (the others draw it as
//    large as the played game does: ResolutionScale), BM_ShippedLevelSmallest/N at the smallest
//    the game goes down to (what a busy machine gets), BM_ShippedLevelDriving/N with the coach
//    driving off, BM_ShippedLevelCockpit/N driving in the cockpit view (its reverse camera on);
//  - BM_RenderTestScene: the render test scene with extra lit boxes, the renderer alone.
// Needs the frontend library (SDL2, OpenGL, Dear ImGui): built with COACHLINE_BENCH_FRONTEND
// defined and cl_frontend linked; otherwise it reports that and skips. Run with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=536870912 ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen bench_render
// (heap trimming otherwise distorts software-rendering figures).
#include <benchmark/benchmark.h>

#ifdef COACHLINE_BENCH_FRONTEND
#include <filesystem>
#include <memory>
#include <string>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "WindowedLevel.h"
#include "frontend/GameWindow.h"
#include "frontend/GlHeaders.h"
#include "frontend/PictureCache.h"
#include "frontend/Renderer.h"
#include "frontend/ResolutionScale.h"
#include "frontend/UiPainter.h"
#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/VelkCamManager.h"
#include "platform/ui/UiTypes.h"

namespace {

// `view`: the camera manager's view to time, by as many presses of the camera button.
void runLevel(benchmark::State& state, const std::string& plan, float renderScale = 0.f, bool driving = false, int view = 0) {
    bench::WindowedLevel level(std::to_string(state.range(0)), plan, "render", renderScale);
    std::string error;
    if (!level.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frame = [&] { level.frame(); };
    // The intro runs drawn, as the player sees it; then the coach waits with its engine running.
    for (int i = 0; i < 192; ++i) frame();
    auto* gc = level.engine().FindObjectOfType<cl::GameControllerScript>();
    if (!gc) {
        state.SkipWithError("the level has no GameController");
        return;
    }
    gc->skipCutScene();
    gc->toggleEngine();
    for (int i = 0; i < 30; ++i) frame();
    if (gc->currentState != cl::GameState::isGamePlay) {
        state.SkipWithError("the level did not reach play");
        return;
    }
    if (view > 0) {
        auto* rig = level.engine().FindObjectOfType<cl::VelkCamManager>();
        if (!rig) {
            state.SkipWithError("the level has no camera manager");
            return;
        }
        for (int i = 0; i < view; ++i) rig->ChangeCamera();
        for (int i = 0; i < 30; ++i) frame();
    }
    if (driving) {
        // The accelerator held down: everything the coach carries moves, its shadow too.
        cl::InputControl* pedal = nullptr;
        for (cl::InputControl* c : level.engine().FindObjectsOfType<cl::InputControl>())
            if (c->gameObject().name() == "Accelerator") pedal = c;
        if (!pedal || !pedal->press()) {
            state.SkipWithError("the accelerator cannot be pressed");
            return;
        }
    }
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    const cl::Renderer::Stats st = level.app().renderStats();
    state.counters["objects"] = st.candidates;
    state.counters["drawn"] = st.drawn;
    state.counters["calls"] = st.drawCalls;
    state.counters["scale"] = level.app().renderScale();
    if (const cl::VehicleController* v = gc->vehicle()) state.counters["kmh"] = v->forwardSpeedKmh();
}
// The shipped levels by build index: the test level, signalling, park.
// CPU is the whole process's (the rasteriser's threads too): on a busy machine it says more
// about the cost of a frame than the wall clock does.
void BM_Level(benchmark::State& state) { runLevel(state, COACHLINE_SOURCE_DIR "/tests/scenarios/test_plan.json"); }
BENCHMARK(BM_Level)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// A heaviest shipped level: Learning 5, its reverse bay and every rule, with the town (bench_levels
// counts ~1700 meshes for each Learning level).
void BM_ShippedLevel(benchmark::State& state) { runLevel(state, COACHLINE_SOURCE_DIR "/content/scenes/plan.json"); }
BENCHMARK(BM_ShippedLevel)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// The same with the 3D view always drawn at the window's whole size.
void BM_ShippedLevelWhole(benchmark::State& state) { runLevel(state, COACHLINE_SOURCE_DIR "/content/scenes/plan.json", 1.f); }
BENCHMARK(BM_ShippedLevelWhole)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// Driving off with the accelerator held, the 3D view as large as the played game draws it.
void BM_ShippedLevelDriving(benchmark::State& state) {
    runLevel(state, COACHLINE_SOURCE_DIR "/content/scenes/plan.json", 0.f, true);
}
BENCHMARK(BM_ShippedLevelDriving)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// Driving in the cockpit view: the reverse camera's picture and the minimap's drawn besides.
void BM_ShippedLevelCockpit(benchmark::State& state) {
    runLevel(state, COACHLINE_SOURCE_DIR "/content/scenes/plan.json", 0.f, true, 3);
}
BENCHMARK(BM_ShippedLevelCockpit)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
void BM_ShippedLevelSmallest(benchmark::State& state) {
    runLevel(state, COACHLINE_SOURCE_DIR "/content/scenes/plan.json", cl::ResolutionScale::kMin);
}
BENCHMARK(BM_ShippedLevelSmallest)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RenderTestScene(benchmark::State& state) {
    const int extraBoxes = int(state.range(0));
    cl::GameWindow window;
    cl::GameWindow::Options wo;
    wo.offscreen = true;
    wo.vsync = false;
    std::string error;
    if (!window.open(wo, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    cl::EngineConfig cfg;
    cfg.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
    cl::Engine e(cfg);
    e.log().setEcho(false);
    cl::registerRenderTypes(e.types());
    cl::registerUiTypes(e.types());
    if (!e.scenes().openNow(e.contentPath("scenes/render_test.json"), false, -1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A town's worth of extra lit, shadow-casting boxes in a grid ahead of the camera.
    for (int i = 0; i < extraBoxes; ++i) {
        auto& o = e.createObject("Box" + std::to_string(i));
        o.transform().setLocalPosition({float(i % 25) * 4.f - 48.f, 1.f, float(i / 25) * 4.f + 10.f});
        auto& r = o.AddComponent<cl::MeshRenderer>();
        r.size = {2.f, 2.f, 2.f};
        r.color = {0.3f + 0.02f * float(i % 20), 0.5f, 0.7f, 1.f};
    }
    cl::PictureCache pictures(e);
    cl::Renderer renderer(e, pictures);
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    cl::UiPainter ui(e, pictures);
    auto frame = [&] {
        e.frame(16667);
        const glm::ivec2 px = window.drawableSize();
        renderer.render(px);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ui.draw(glm::vec2(window.windowSize()));
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        window.swap();
    };
    for (int i = 0; i < 3; ++i) frame();  // shaders, textures and the font atlas settle
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = renderer.stats().drawn;
}
BENCHMARK(BM_RenderTestScene)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#else

namespace {
void BM_RenderTestScene(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.SkipWithError("built without the frontend (define COACHLINE_BENCH_FRONTEND and link cl_frontend)");
}
BENCHMARK(BM_RenderTestScene);
} // namespace

#endif
