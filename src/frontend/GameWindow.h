#pragma once
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace cl {

// The SDL2 window with its OpenGL 3.3 core context and Dear ImGui set up on it. Resizable,
// high-DPI aware (draws at the drawable size, which may exceed the window's size in points),
// fullscreen on request. Headless runs use SDL's offscreen driver with Mesa's software renderer.
class GameWindow {
public:
    struct Options {
        std::string title = "Coachline";
        std::string iconPath;  // a PNG for the title bar and task switcher; none if empty or unreadable
        glm::ivec2 size{1280, 720};
        bool offscreen = false;  // no display: SDL_VIDEODRIVER=offscreen, hidden window
        bool vsync = true;
    };

    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with a message if SDL, the window or the GL context cannot be made.
    bool open(const Options& o, std::string& error);

    SDL_Window* sdl() const { return window_; }
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    glm::vec2 pixelRatio() const;
    float dpi() const;  // of the window's display; 0 when unknown
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void swap();

    // True when there is a screen to show a window on (an X or Wayland display).
    static bool haveDisplay();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlInit_ = false;
    bool imguiInit_ = false;
    bool fullscreen_ = false;
};

} // namespace cl
