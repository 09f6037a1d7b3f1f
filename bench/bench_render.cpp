// Frames per second of the render test scene at 1280x720: SDL's offscreen driver with Mesa's
// software rasteriser, vsync off, a glFinish per frame so the figure is the whole frame.
// Needs the frontend library (SDL2, OpenGL, Dear ImGui): built with COACHLINE_BENCH_FRONTEND
// defined and cl_frontend linked; otherwise it reports that and skips. Run with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=536870912 ALSOFT_DRIVERS=null bench_render
// (heap trimming otherwise distorts software-rendering figures).
#include <benchmark/benchmark.h>

#ifdef COACHLINE_BENCH_FRONTEND
#include <memory>
#include <string>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "frontend/GameWindow.h"
#include "frontend/GlHeaders.h"
#include "frontend/PictureCache.h"
#include "frontend/Renderer.h"
#include "frontend/UiPainter.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiTypes.h"

namespace {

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
