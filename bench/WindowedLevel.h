#pragma once
// A scene of the real game in a 1280x720 window under SDL's offscreen driver, vsync off, for the
// benchmarks that time drawn frames. Only for programs built with the frontend library.
#include <filesystem>
#include <memory>
#include <string>

#include "app/runner/Session.h"
#include "frontend/FrontendApp.h"
#include "frontend/GlHeaders.h"

namespace bench {

class WindowedLevel {
public:
    // `scene`: a plan index or a file; `plan`: "" for the shipped plan; `name` keeps each
    // program's store and keys files apart.
    // `renderScale`: the 3D view's, as FrontendOptions takes it (0: as the played game chooses).
    WindowedLevel(const std::string& scene, const std::string& plan, const std::string& name, float renderScale = 0.f)
        : renderScale_(renderScale) {
        const std::string tmp = std::filesystem::temp_directory_path().string();
        cl::Settings s;
        s.scene = scene;
        if (!plan.empty()) s.planPath = plan;
        s.contentRoot = std::string(COACHLINE_SOURCE_DIR) + "/content";
        s.storePath = tmp + "/coachline_bench_" + name + ".db";
        s.freshStore = true;
        s.analyticsPath = "-";
        s.quiet = true;
        session_ = std::make_unique<cl::Session>(s);
        keysPath_ = tmp + "/coachline_bench_keys.ini";
    }

    // Starts the game and opens the window; false with `error` set if either fails.
    bool open(std::string& error) {
        if (!session_->start(error)) return false;
        cl::FrontendOptions fo;
        fo.offscreen = true;
        fo.vsync = false;
        fo.size = {1280, 720};
        fo.renderScale = renderScale_;
        fo.keysPath = keysPath_;
        app_ = std::make_unique<cl::FrontendApp>(session_->engine(), fo);
        if (app_->open(error)) return true;
        error.insert(0, "no GL context: ");
        return false;
    }

    // One whole frame of the window (events, game step, 3D view, HUD) as the game draws it: each
    // frame waits for the one before to be drawn, so a run of frames times the rasteriser's work
    // too, and its threads finish one frame while the next one's game step runs.
    void frame() { app_->scriptedFrame([this] { session_->frame(); }); }
    // A frame drawn to its end, for timings that pause between frames.
    void finishedFrame() {
        frame();
        glFinish();
    }

    cl::Session& session() { return *session_; }
    cl::Engine& engine() { return session_->engine(); }
    cl::FrontendApp& app() { return *app_; }

private:
    std::unique_ptr<cl::Session> session_;
    std::unique_ptr<cl::FrontendApp> app_;  // after the session: closes first
    std::string keysPath_;
    float renderScale_;
};

} // namespace bench
