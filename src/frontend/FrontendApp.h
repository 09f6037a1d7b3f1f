#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/Renderer.h"
#include "frontend/ScreenshotWriter.h"

namespace cl {

class Engine;

struct FrontendOptions {
    std::string screenshot;  // write a PNG after `frames` frames and stop
    int frames = 1;
    glm::ivec2 size{1280, 720};
    bool offscreen = false;  // SDL's offscreen driver (no display, or a screenshot run)
    bool vsync = true;
    std::string keysPath;    // empty: keyBindingsPath()
    // Played frames step the real time elapsed (FrameClock), or this many microseconds each
    // when above 0 (screenshot runs, which must draw the same picture every time).
    std::int64_t fixedFrameUs = 0;
    std::int64_t firstFrameUs = 16667;  // the first played frame, with no frame before it
    // The 3D view's share of the window's pixels each way (the HUD is always whole); 0: chosen
    // each frame to hold 60 frames a second (ResolutionScale). Scripts and screenshots keep 1,
    // so their pictures do not depend on the machine.
    float renderScale = 1.f;
    // Steady microseconds for FrameClock; empty: SDL's performance counter.
    std::function<std::int64_t()> now;
};

// The windowed game on one engine: the window, the 3D view, the UI and the mapping of keys,
// pointers, gamepad and accelerometer onto the game's inputs.
//
// Played (run): every rendered frame delivers the window's events, steps the game through
// `step` by the real time elapsed since the frame before (FrameClock), draws and presents with
// vsync. The fixed physics steps inside stay 0.02 s; the view draws what physics moves where it
// stands between its last two steps (MotionSmoother), so it looks smooth at any frame rate. Minimised or unfocused: the game is told
// (Engine::applicationPause) and, while minimised, neither steps nor draws. Closing the window
// tells the game (Engine::applicationQuit) and returns.
//
// Scripted (scriptedFrame): a runner script is in charge. The player's keys, pointers and focus
// are ignored, so the run is the headless runner's frame for frame; only closing the window
// counts, and stops the script.
//
// Both follow the game's display sleep setting (AppServices::sleepTimeout) on every frame it
// changes: never sleep keeps the screen saver off, anything else leaves it to the system.
class FrontendApp {
public:
    FrontendApp(Engine& e, FrontendOptions o);
    ~FrontendApp();
    FrontendApp(const FrontendApp&) = delete;
    FrontendApp& operator=(const FrontendApp&) = delete;

    // Opens the window and sets up drawing; false with a message if SDL or GL refuse.
    bool open(std::string& error);

    // Plays until the window closes, the game quits or, for a screenshot run, the screenshot is
    // written. Returns the process exit code.
    int run(const std::function<void(std::int64_t dtUs)>& step);
    // One played frame of run: events, `step` by the frame's time, draw, present. False once the
    // window has been closed or the game has quit.
    bool playFrame(const std::function<void(std::int64_t dtUs)>& step);

    // One scripted frame: window events, `step`, draw, present. False (and no step) once the
    // window has been closed.
    bool scriptedFrame(const std::function<void()>& step);
    // Draws the game as it stands (no step) and writes it as a PNG; false with a message naming
    // the file when it cannot be written.
    // The PNG is encoded off the game's frame (ScreenshotWriter); its "screenshot written" line
    // comes with a later frame, or when the app closes.
    bool writeScreenshot(const std::string& path, std::string& error);
    // Draws the game as it stands (no step) and reads the picture back.
    FramePixels capture();
    bool closed() const;

    // What went wrong drawing so far: each distinct OpenGL error (with the frame it first came
    // in) and each picture that could not be read. Empty when every frame drew cleanly.
    std::vector<std::string> drawFaults() const;

    // What the last frame drew, and the share of the pixels each way its 3D view had.
    Renderer::Stats renderStats() const;
    float renderScale() const;

    // The frame-time overlay (F3): frames per second, frame milliseconds, draw calls, objects.
    void setOverlay(bool shown);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// FrontendApp(e, o).open() then run(step), reporting a window that cannot open on stderr.
int runFrontend(Engine& e, const std::function<void(std::int64_t dtUs)>& step, const FrontendOptions& o);

} // namespace cl
