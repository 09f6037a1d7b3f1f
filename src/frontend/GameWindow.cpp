/*
 * Brings up SDL, a window, an OpenGL context and ImGui in that order, since each needs the one
 * before, and takes them down in reverse. open records each stage in a member as soon as it
 * succeeds, so after a failed open the destructor still undoes just the stages that were reached.
 * The size queries, the fullscreen switch and swap pass window_ straight to SDL, so they belong
 * after a successful open.
 */
#include "frontend/GameWindow.h"

#include <cstdlib>

#include <SDL.h>
#include <stb_image.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace cl {

// A missing icon costs only the desktop's generic one, so it is no reason to stop.
static void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels converts whatever the file holds, so a row is always w * 4 bytes: a
    // 64-pixel-wide icon has a pitch of 256.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) return;
    // The surface borrows the pixels instead of copying them, so they are freed only after it is
    // gone; SDL keeps its own copy of the icon.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

bool GameWindow::haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

bool GameWindow::open(const Options& o, std::string& error) {
    // SDL picks its video driver during SDL_Init, so this has to come first.
    if (o.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        // Controllers and sensors are optional; video is not.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
    }
    sdlInit_ = true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as fingers, not as a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The attributes must be set before the window is made, because SDL chooses its pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer: the 3D view draws into a picture with its own, and a window without one
    // is what lets the software rasteriser copy that picture onto it by its fast path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.size.x, o.size.y,
                               flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    setIcon(window_, o.iconPath);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Interval -1 is adaptive vsync, which shows a late frame at once; a driver that refuses it
    // gets plain vsync. The interval belongs to the current context, hence after
    // SDL_GL_MakeCurrent.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imguiInit_ = true;
    return true;
}

GameWindow::~GameWindow() {
    // The backends go first, while the ImGui and OpenGL contexts they use still exist.
    if (imguiInit_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlInit_) SDL_Quit();
}

glm::ivec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GameWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 GameWindow::pixelRatio() const {
    const glm::ivec2 d = drawableSize(), w = windowSize();
    // Avoids dividing by zero. Otherwise 2560x1440 pixels in a 1280x720 window give {2, 2}.
    if (w.x <= 0 || w.y <= 0) return {1.f, 1.f};
    return glm::vec2(d) / glm::vec2(w);
}

float GameWindow::dpi() const {
    float ddpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0.f;
    return ddpi;
}

void GameWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop kind of fullscreen keeps the screen's resolution; 0 goes back to a window.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::swap() { SDL_GL_SwapWindow(window_); }

} // namespace cl
