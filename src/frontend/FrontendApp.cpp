#include "frontend/FrontendApp.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "frontend/DrivingInput.h"
#include "frontend/GameWindow.h"
#include "frontend/GlHeaders.h"
#include "frontend/PictureCache.h"
#include "frontend/Renderer.h"
#include "frontend/UiPainter.h"
#include "platform/core/Engine.h"

namespace cl {

namespace {

constexpr float kTriggerOn = 0.25f;  // of the trigger's travel
constexpr float kGravity = 9.81f;

bool writeScreenshot(const std::string& path, glm::ivec2 size, Engine& e) {
    std::vector<unsigned char> px(size_t(size.x) * size_t(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL's rows run bottom up, PNG's top down; the window has no use for alpha.
    std::vector<unsigned char> flipped(px.size());
    const size_t row = size_t(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&px[size_t(size.y - 1 - y) * row], row, &flipped[size_t(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), int(row))) {
        e.log().line(path + ": cannot write the screenshot");
        return false;
    }
    e.log().line("screenshot written to " + path);
    return true;
}

// Pointer ids: the mouse is 0, each finger gets the lowest free id from 1 while it is down.
class FingerIds {
public:
    int down(SDL_FingerID f) {
        ids_.erase(f);
        int id = 1;
        while (taken(id)) ++id;
        ids_[f] = id;
        return id;
    }
    int find(SDL_FingerID f) const {
        auto it = ids_.find(f);
        return it == ids_.end() ? -1 : it->second;
    }
    void up(SDL_FingerID f) { ids_.erase(f); }
    void clear() { ids_.clear(); }

private:
    bool taken(int id) const {
        for (const auto& [k, v] : ids_)
            if (v == id) return true;
        return false;
    }
    std::map<SDL_FingerID, int> ids_;
};

} // namespace

int runFrontend(Engine& e, const std::function<void()>& step, const FrontendOptions& o) {
    GameWindow window;
    GameWindow::Options wo;
    wo.size = o.size;
    wo.offscreen = o.offscreen;
    wo.vsync = o.vsync && o.screenshot.empty();
    std::string error;
    if (!window.open(wo, error)) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 1;
    }
    PictureCache pictures(e);
    Renderer renderer(e, pictures);
    if (!renderer.init(error)) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 1;
    }
    UiPainter ui(e, pictures);

    const std::string keysPath = o.keysPath.empty() ? keyBindingsPath() : o.keysPath;
    DrivingInput input(e, KeyBindings::load(keysPath, e.log(), [](std::string_view name) {
                           return SDL_GetKeyFromName(std::string(name).c_str()) != SDLK_UNKNOWN;
                       }));

    SDL_GameController* pad = nullptr;
    SDL_Sensor* accel = nullptr;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accel = SDL_SensorOpen(i))) break;

    FingerIds fingers;
    bool paused = false;     // what the game was last told
    bool minimised = false;
    bool focused = true;
    auto tellPause = [&](bool p) {
        if (p == paused) return;
        paused = p;
        if (p) {
            input.releaseAll();
            ui.cancelAll();
            fingers.clear();
        }
        e.applicationPause(p);
    };

    int framesDone = 0;
    bool running = true;
    while (running) {
        const glm::vec2 win = glm::vec2(window.windowSize());
        ui.setScreen(win, window.pixelRatio().x, window.dpi());
        SDL_Event ev;
        while (minimised ? SDL_WaitEventTimeout(&ev, 100) : SDL_PollEvent(&ev)) {
            ImGui_ImplSDL2_ProcessEvent(&ev);
            switch (ev.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE: running = false; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
                // A hidden offscreen window never has focus: only a real one is paused by it.
                case SDL_WINDOWEVENT_FOCUS_LOST: focused = o.offscreen; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
                default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (ev.key.repeat) break;
                const bool down = ev.type == SDL_KEYDOWN;
                const SDL_Keycode k = ev.key.keysym.sym;
                if (down && (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT)) {
                    window.toggleFullscreen();
                    break;
                }
                for (KeyAction a : input.key(SDL_GetKeyName(k), down))
                    if (a == KeyAction::Fullscreen && down) window.toggleFullscreen();
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    ui.pointerDown(0, {float(ev.button.x), float(ev.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    ui.pointerUp(0, {float(ev.button.x), float(ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
                    ui.pointerMove(0, {float(ev.motion.x), float(ev.motion.y)});
                break;
            case SDL_FINGERDOWN:
                ui.pointerDown(fingers.down(ev.tfinger.fingerId), glm::vec2(ev.tfinger.x, ev.tfinger.y) * win);
                break;
            case SDL_FINGERMOTION:
                if (int id = fingers.find(ev.tfinger.fingerId); id > 0)
                    ui.pointerMove(id, glm::vec2(ev.tfinger.x, ev.tfinger.y) * win);
                break;
            case SDL_FINGERUP:
                if (int id = fingers.find(ev.tfinger.fingerId); id > 0) {
                    ui.pointerUp(id, glm::vec2(ev.tfinger.x, ev.tfinger.y) * win);
                    fingers.up(ev.tfinger.fingerId);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad) pad = SDL_GameControllerOpen(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == ev.cdevice.which) {
                    SDL_GameControllerClose(pad);
                    pad = nullptr;
                    for (int a = 0; a < kKeyActionCount; ++a) input.setPadHeld(KeyAction(a), false);
                    input.setStick(0.f);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
                switch (ev.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: input.setPadHeld(KeyAction::Handbrake, down); break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START: input.setPadHeld(KeyAction::Back, down); break;
                case SDL_CONTROLLER_BUTTON_Y: input.setPadHeld(KeyAction::Camera, down); break;
                default: break;
                }
                break;
            }
            default: break;
            }
            if (!running) break;
        }
        if (!running) break;
        tellPause(minimised || !focused);
        if (minimised) continue;

        if (pad) {
            auto axis = [&](SDL_GameControllerAxis a) { return float(SDL_GameControllerGetAxis(pad, a)) / 32767.f; };
            input.setPadHeld(KeyAction::Accelerator, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerOn);
            input.setPadHeld(KeyAction::Brake, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerOn);
            input.setStick(axis(SDL_CONTROLLER_AXIS_LEFTX));
        }
        if (accel) {
            // Landscape, screen up: leaning the device to the right pulls gravity along -x
            // in SDL's sensor axes; half of g (30 degrees of lean) is full lock.
            float v[3] = {0.f, 0.f, 0.f};
            if (SDL_SensorGetData(accel, v, 3) == 0) input.setAccelerometerTilt(std::clamp(-v[0] / (kGravity * 0.5f), -1.f, 1.f));
        }
        input.apply();

        step();
        if (e.quitRequested()) break;

        const glm::ivec2 px = window.drawableSize();
        renderer.render(px);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ui.draw(glm::vec2(window.windowSize()));
        ImGui::Render();
        glViewport(0, 0, px.x, px.y);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

        ++framesDone;
        if (!o.screenshot.empty() && framesDone >= o.frames) {
            glFinish();
            const bool ok = writeScreenshot(o.screenshot, px, e);
            e.applicationQuit();
            if (pad) SDL_GameControllerClose(pad);
            if (accel) SDL_SensorClose(accel);
            return ok ? 0 : 1;
        }
        window.swap();
    }
    e.applicationQuit();
    if (pad) SDL_GameControllerClose(pad);
    if (accel) SDL_SensorClose(accel);
    return 0;
}

} // namespace cl
