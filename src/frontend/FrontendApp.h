#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace cl {

class Engine;

struct FrontendOptions {
    std::string screenshot;  // write a PNG after `frames` frames and stop
    int frames = 1;
    glm::ivec2 size{1280, 720};
    bool offscreen = false;  // SDL's offscreen driver (no display, or a screenshot run)
    bool vsync = true;
    std::string keysPath;    // empty: keyBindingsPath()
};

// The windowed game: every rendered frame delivers the window's events (keys, pointers,
// gamepad, accelerometer, focus), steps the game by one fixed 1/60 s frame through `step`, draws
// the 3D view and the UI and presents with vsync. Minimised or unfocused: the game is told
// (Engine::applicationPause) and, while minimised, neither steps nor draws. Closing the window
// tells the game (Engine::applicationQuit) and returns. Returns the process exit code.
int runFrontend(Engine& e, const std::function<void()>& step, const FrontendOptions& o);

} // namespace cl
