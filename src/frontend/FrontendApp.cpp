/*
 * Runs the game in a window: window events reach the touch router, the driving input and the pause
 * and focus state, the caller's step advances the game, and the result is drawn and presented.
 * playFrame() is the live path, with devices and a clock; scriptedFrame() leaves the controls to a
 * script and heeds only a request to close. Both share draw(), which capture() calls once more to
 * read the picture back before it is swapped away. open() must succeed before any frame is played,
 * since it creates the parts the others use. run() loops over playFrame() and, for a screenshot
 * run, turns drawing faults into its exit code.
 */
#include "frontend/FrontendApp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "frontend/DrivingInput.h"
#include "frontend/FrameClock.h"
#include "frontend/GameWindow.h"
#include "frontend/GlHeaders.h"
#include "frontend/MotionSmoother.h"
#include "frontend/PhotoCapture.h"
#include "frontend/PictureCache.h"
#include "frontend/RenderTargets.h"
#include "frontend/Renderer.h"
#include "frontend/ResolutionScale.h"
#include "frontend/UiLayout.h"
#include "frontend/UiPainter.h"
#include "platform/core/Engine.h"
#include "platform/render/ScreenCapture.h"
#include "platform/sdk/AppServices.h"

namespace cl {

namespace {

// A trigger reports 0 to 32767, so it counts as pressed from a raw value of 8192.
constexpr float kTriggerOn = 0.25f;  // of the trigger's travel
constexpr float kGravity = 9.81f;

// The back buffer as it was drawn, top row first.
FramePixels readBack(glm::ivec2 size) {
    FramePixels f;
    f.size = size;
    f.rgba.resize(size_t(size.x) * size_t(size.y) * 4);
    std::vector<unsigned char> px(f.rgba.size());
    // Rows come without padding, as the row arithmetic below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Only valid before the swap: afterwards the back buffer's contents are undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL's rows run bottom up, PNG's top down; the window has no use for alpha.
    const size_t row = size_t(size.x) * 4;
    // With three rows, output rows 0, 1 and 2 take rows 2, 1 and 0.
    for (int y = 0; y < size.y; ++y) std::copy_n(&px[size_t(size.y - 1 - y) * row], row, &f.rgba[size_t(y) * row]);
    for (size_t i = 3; i < f.rgba.size(); i += 4) f.rgba[i] = 255;
    return f;
}

const char* glErrorName(GLenum e) {
    switch (e) {
    case GL_INVALID_ENUM: return "invalid enum";
    case GL_INVALID_VALUE: return "invalid value";
    case GL_INVALID_OPERATION: return "invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "invalid framebuffer operation";
    case GL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
    }
}

// Pointer ids: the mouse is 0, each finger gets the lowest free id from 1 while it is down.
class FingerIds {
public:
    // A finger that is already known gives up its old id first, so a missed finger-up does not
    // keep an id taken. With ids 1 and 2 down and 1 lifted, the next finger gets 1.
    int down(SDL_FingerID f) {
        ids_.erase(f);
        int id = 1;
        while (taken(id)) ++id;
        ids_[f] = id;
        return id;
    }
    // Gives -1 for an unknown finger, such as one still on the glass after clear(). The callers
    // act only on ids above 0, so that finger is ignored until it comes down again.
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

struct FrontendApp::Impl {
    // Members are initialised in the order they are declared, so o must stay declared before
    // clock, which reads firstFrameUs from it.
    Impl(Engine& engine, FrontendOptions opts) : e(engine), o(std::move(opts)), clock(o.firstFrameUs) {}
    // This body runs before any member is destroyed, so the window's context still exists when the
    // fence is deleted.
    ~Impl() {
        if (lastFrame) glDeleteSync(lastFrame);
        if (pad) SDL_GameControllerClose(pad);
        if (accel) SDL_SensorClose(accel);
    }

    bool open(std::string& error);
    // Delivers the window's events; false once the window was closed.
    bool pump(bool scripted);
    void tellPause(bool p);
    void tellFocus(bool f);
    void readDevices();
    void followSleepTimeout();
    void draw();
    void checkGl();
    void reportShots(bool wait);
    void drawOverlay();
    std::int64_t nowUs() const;

    Engine& e;
    FrontendOptions o;
    // Declared first, so it goes last: everything below needs its GL and ImGui contexts.
    GameWindow window;
    // Handed to the renderer, the render targets and the painter in open(); declared before them
    // so that it outlives them.
    std::unique_ptr<PictureCache> pictures;
    // The renderer is given a bare pointer to this, so it has to stay declared before the
    // renderer.
    std::unique_ptr<MotionSmoother> smoother;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTargets> targets;
    std::unique_ptr<UiPainter> ui;
    std::unique_ptr<PhotoCapture> photos;
    std::unique_ptr<TouchRouter> touch;
    std::unique_ptr<DrivingInput> input;
    SDL_GameController* pad = nullptr;
    SDL_Sensor* accel = nullptr;
    FingerIds fingers;
    bool paused = false;  // what the game was last told
    bool minimised = false;
    // Follows the window events, while focusTold is what the engine last heard. Several changes
    // within one pump thus reach the engine as one call, or none if they cancel out.
    bool focused = true;
    bool focusTold = true;
    bool closed = false;
    // False until the first look at the setting, so SDL is told even when that setting happens to
    // be 0.
    bool sleepKnown = false;
    int sleepTimeout = 0;  // the setting last handed to SDL
    FrameClock clock;
    ScreenshotWriter shots;
    std::vector<std::string> glFaults;
    std::int64_t framesDrawn = 0;
    // The software rasteriser queues whole frames while its threads fall behind, each holding
    // its binned scene: at most one frame is left in flight, or memory grows with the backlog.
    GLsync lastFrame = nullptr;
    bool overlay = false;
    // 0 means that no frame has been drawn yet, so there is no frame time to measure.
    std::int64_t lastFrameStartUs = 0;
    float frameMs = 0.f;  // smoothed, for the overlay
    ResolutionScale resolution;  // with o.renderScale 0
    float scale = 1.f;           // the 3D view's, this frame
    int hudDrawCalls = 0;  // of the frame before
};

// The options may supply the clock. Otherwise ticks are divided by ticks per second: 25,000,000
// ticks at 10 MHz give 2,500,000 microseconds.
std::int64_t FrontendApp::Impl::nowUs() const {
    if (o.now) return o.now();
    return std::int64_t(double(SDL_GetPerformanceCounter()) * 1e6 / double(SDL_GetPerformanceFrequency()));
}

// Each distinct error once, so a fault repeated every frame neither floods the log nor grows.
void FrontendApp::Impl::checkGl() {
    // OpenGL can hold several error flags and each call returns and clears one, so this loops
    // until none is left.
    for (GLenum err; (err = glGetError()) != GL_NO_ERROR;) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", unsigned(err));
        const std::string what = std::string("OpenGL error ") + code + " (" + glErrorName(err) + ")";
        // Compared as a prefix, because the stored text ends with the frame number and would
        // otherwise differ each time.
        const bool known = std::any_of(glFaults.begin(), glFaults.end(),
                                       [&](const std::string& f) { return f.rfind(what, 0) == 0; });
        if (known) continue;
        glFaults.push_back(what + " in frame " + std::to_string(framesDrawn));
        e.log().line("renderer: " + glFaults.back());
    }
}

void FrontendApp::Impl::reportShots(bool wait) {
    for (const ScreenshotWriter::Result& r : shots.done(wait))
        e.log().line(r.error.empty() ? "screenshot written to " + r.path : r.error);
}

// Stops at the first failure, leaving the later pointers null; the destructor, drawFaults() and
// renderStats() check for that. The window comes first because the renderer and the render targets
// need its GL context.
bool FrontendApp::Impl::open(std::string& error) {
    GameWindow::Options wo;
    wo.size = o.size;
    wo.offscreen = o.offscreen;
    // A screenshot run does not wait for the display's refresh.
    wo.vsync = o.vsync && o.screenshot.empty();
    // Without pacing by the display, the scale control is set up with 1000 / 60 = 16.67 ms and its
    // unpaced headroom; otherwise its defaults stay.
    if (!wo.vsync || wo.offscreen) resolution = ResolutionScale(1000.f / 60.f, ResolutionScale::kUnpacedHeadroom);
    wo.iconPath = e.contentPath("pictures/icon.png");
    if (!window.open(wo, error)) return false;
    pictures = std::make_unique<PictureCache>(e);
    renderer = std::make_unique<Renderer>(e, *pictures);
    if (!renderer->init(error)) return false;
    smoother = std::make_unique<MotionSmoother>(e);
    renderer->setSmoother(smoother.get());
    targets = std::make_unique<RenderTargets>(e, *renderer, *pictures);
    if (!targets->init(error)) return false;
    ui = std::make_unique<UiPainter>(e, *pictures);
    photos = std::make_unique<PhotoCapture>(e, *renderer, shots);
    touch = std::make_unique<TouchRouter>(e);
    const std::string keysPath = o.keysPath.empty() ? keyBindingsPath() : o.keysPath;
    // The bindings check their key names through this callback. The view is copied to a string
    // because SDL needs a terminated name.
    input = std::make_unique<DrivingInput>(e, KeyBindings::load(keysPath, e.log(), [](std::string_view name) {
                                               return SDL_GetKeyFromName(std::string(name).c_str()) != SDLK_UNKNOWN;
                                           }));
    // Takes the first accelerometer that opens. With none, accel stays null and the input is never
    // given a tilt.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accel = SDL_SensorOpen(i))) break;
    return true;
}

// Minimised is "sent to the background" (the game pauses and reports the player leaving);
// losing focus only pauses a level in play. Either way no finger or key stays held.
void FrontendApp::Impl::tellFocus(bool f) {
    // Called every frame, so an unchanged state has to return here.
    if (f == focusTold) return;
    focusTold = f;
    if (!f) {
        input->releaseAll();
        touch->cancelAll();
        // Forgotten together with the router's touches, so later moves of a finger still on the
        // glass find no id.
        fingers.clear();
    }
    e.applicationFocus(f);
}

void FrontendApp::Impl::tellPause(bool p) {
    if (p == paused) return;
    paused = p;
    if (p) {
        // Held input is let go before the engine hears of the pause, because playFrame() takes no
        // further step while minimised.
        input->releaseAll();
        touch->cancelAll();
        fingers.clear();
    }
    e.applicationPause(p);
}

bool FrontendApp::Impl::pump(bool scripted) {
    const glm::vec2 win = glm::vec2(window.windowSize());
    touch->setScreen(win, window.pixelRatio().x, window.dpi());
    SDL_Event ev;
    // While minimised, a live run sleeps up to 100 ms for an event instead of spinning. The
    // condition is tested again for each event, so after a restore the rest are polled without
    // waiting. A scripted run never waits.
    while ((!scripted && minimised) ? SDL_WaitEventTimeout(&ev, 100) : SDL_PollEvent(&ev)) {
        ImGui_ImplSDL2_ProcessEvent(&ev);
        if (ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE)) {
            closed = true;
            // Returns at once and leaves later events in the queue; closed stays set, so no
            // further frame is played.
            return false;
        }
        if (scripted) continue;  // the script holds the controls
        switch (ev.type) {
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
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
            // Key repeat is dropped, so a held key counts as one press.
            if (ev.key.repeat) break;
            const bool down = ev.type == SDL_KEYDOWN;
            const SDL_Keycode k = ev.key.keysym.sym;
            // Both the press and the release are taken here, so F3 never reaches the bindings.
            if (k == SDLK_F3) {
                if (down) overlay = !overlay;
                break;
            }
            if (down && (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT)) {
                window.toggleFullscreen();
                break;
            }
            for (KeyAction a : input->key(SDL_GetKeyName(k), down))
                if (a == KeyAction::Fullscreen && down) window.toggleFullscreen();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also turns touches into mouse events. Those are skipped, since the finger events
            // below already deliver the same touch.
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                touch->pointerDown(0, {float(ev.button.x), float(ev.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                touch->pointerUp(0, {float(ev.button.x), float(ev.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held; hovering is not a touch.
            if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
                touch->pointerMove(0, {float(ev.motion.x), float(ev.motion.y)});
            break;
        case SDL_FINGERDOWN:
            // Finger positions run from 0 to 1 across the window: (0.5, 0.25) in a 1280 by 720
            // window is (640, 180).
            touch->pointerDown(fingers.down(ev.tfinger.fingerId), glm::vec2(ev.tfinger.x, ev.tfinger.y) * win);
            break;
        case SDL_FINGERMOTION:
            if (int id = fingers.find(ev.tfinger.fingerId); id > 0)
                touch->pointerMove(id, glm::vec2(ev.tfinger.x, ev.tfinger.y) * win);
            break;
        case SDL_FINGERUP:
            if (int id = fingers.find(ev.tfinger.fingerId); id > 0) {
                touch->pointerUp(id, glm::vec2(ev.tfinger.x, ev.tfinger.y) * win);
                fingers.up(ev.tfinger.fingerId);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while in the removal event it is an instance id,
            // hence the lookup there. Only one gamepad is used at a time; another is ignored while
            // it is open.
            if (!pad) pad = SDL_GameControllerOpen(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == ev.cdevice.which) {
                SDL_GameControllerClose(pad);
                pad = nullptr;
                // A gamepad that is gone sends no button-up, so everything it held is released
                // here, or a pedal would stay pressed.
                for (int a = 0; a < kKeyActionCount; ++a) input->setPadHeld(KeyAction(a), false);
                input->setStick(0.f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            switch (ev.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_A: input->setPadHeld(KeyAction::Handbrake, down); break;
            case SDL_CONTROLLER_BUTTON_B:
            case SDL_CONTROLLER_BUTTON_START: input->setPadHeld(KeyAction::Back, down); break;
            case SDL_CONTROLLER_BUTTON_Y: input->setPadHeld(KeyAction::Camera, down); break;
            default: break;
            }
            break;
        }
        default: break;
        }
    }
    return true;
}

void FrontendApp::Impl::readDevices() {
    if (pad) {
        auto axis = [&](SDL_GameControllerAxis a) { return float(SDL_GameControllerGetAxis(pad, a)) / 32767.f; };
        input->setPadHeld(KeyAction::Accelerator, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerOn);
        input->setPadHeld(KeyAction::Brake, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerOn);
        input->setStick(axis(SDL_CONTROLLER_AXIS_LEFTX));
    }
    if (accel) {
        // Landscape, screen up: leaning the device to the right pulls gravity along -x
        // in SDL's sensor axes; half of g (30 degrees of lean) is full lock.
        float v[3] = {0.f, 0.f, 0.f};
        // A failed read keeps the last tilt. A reading of -2.4525 on x gives 2.4525 / 4.905 = 0.5,
        // half lock; beyond full lock the value is clamped.
        if (SDL_SensorGetData(accel, v, 3) == 0) input->setAccelerometerTilt(std::clamp(-v[0] / (kGravity * 0.5f), -1.f, 1.f));
    }
    // Runs after the gamepad and sensor are read and before the step, so the step sees this
    // frame's input.
    input->apply();
}

void FrontendApp::Impl::followSleepTimeout() {
    const int t = AppServices::of(e).sleepTimeout();
    // SDL is called only when the setting changes. Any value other than kNeverSleep lets the
    // screen saver run.
    if (sleepKnown && t == sleepTimeout) return;
    sleepKnown = true;
    sleepTimeout = t;
    if (t == AppServices::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void FrontendApp::Impl::drawOverlay() {
    const Renderer::Stats& st = renderer->stats();
    char text[200];
    // The HUD's count is from the frame before, as this frame's is known only after
    // ImGui::Render(). The first frame has no time yet and shows 0 fps.
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms\ndraw calls %d (HUD %d)\nobjects drawn %d of %d\n3D at %.0f %%",
                  frameMs > 0.f ? 1000.f / frameMs : 0.f, frameMs, st.drawCalls + hudDrawCalls, hudDrawCalls, st.drawn,
                  st.candidates, scale * 100.f);
    // Adds to ImGui's current frame, so this must run between NewFrame() and Render().
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float size = 20.f;
    const ImVec2 at(12.f, 12.f);
    const ImVec2 box = font->CalcTextSizeA(size, FLT_MAX, 0.f, text);
    dl->AddRectFilled(ImVec2(at.x - 6.f, at.y - 4.f), ImVec2(at.x + box.x + 6.f, at.y + box.y + 4.f), IM_COL32(0, 0, 0, 170), 4.f);
    dl->AddText(font, size, at, IM_COL32(255, 255, 255, 255), text);
}

void FrontendApp::Impl::draw() {
    const std::int64_t now = nowUs();
    if (lastFrameStartUs > 0) {
        // Measured from one draw to the next, so it includes the game step and any wait in the
        // swap.
        const float ms = float(double(now - lastFrameStartUs) * 1e-3);
        // Each frame moves the average by a tenth of the difference: from 16 ms, one frame of 26
        // ms gives 17.
        frameMs = frameMs > 0.f ? frameMs + (ms - frameMs) * 0.1f : ms;  // steady enough to read
        if (!(o.renderScale > 0.f)) scale = resolution.update(ms);
    }
    // A fixed scale bypasses the automatic one and is capped at full size: 1.5 becomes 1.
    if (o.renderScale > 0.f) scale = std::min(o.renderScale, 1.f);
    lastFrameStartUs = now;
    if (lastFrame) {
        // The limit is one second in nanoseconds, so a stalled driver cannot hang the game for
        // good. The result is not looked at: the fence is dropped either way.
        glClientWaitSync(lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        glDeleteSync(lastFrame);
        lastFrame = nullptr;
    }
    const glm::ivec2 px = window.drawableSize();
    targets->update();
    renderer->render(px, scale);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The HUD is laid out in window units, while the viewport below is in pixels; the two differ
    // on high-density displays.
    ui->draw(glm::vec2(window.windowSize()));
    if (overlay) drawOverlay();
    ImGui::Render();
    glViewport(0, 0, px.x, px.y);
    ImDrawData* hud = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(hud);
    hudDrawCalls = 0;
    for (int i = 0; i < hud->CmdListsCount; ++i) hudDrawCalls += hud->CmdLists[i]->CmdBuffer.Size;
    // The draw data is valid only until the next ImGui::NewFrame(), so it has to be passed on
    // within this frame.
    photos->afterFrame(px, hud);
    ++framesDrawn;
    lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sent now, not at the next frame's wait: the rasteriser draws this frame's tail while the
    // next game step runs (a window's swap would send it too; an offscreen one's does not).
    glFlush();
    // Errors are collected once per frame, after framesDrawn was raised, so the first frame is
    // reported as 1.
    checkGl();
}

FrontendApp::FrontendApp(Engine& e, FrontendOptions o) : impl_(std::make_unique<Impl>(e, std::move(o))) {}
FrontendApp::~FrontendApp() {
    // The taker holds a pointer to this object, so it must be cleared before impl_ goes.
    if (ScreenCapture* c = impl_->e.service<ScreenCapture>()) c->setTaker({});
    // shots is declared after photos and so destroyed before it; photos was given shots, so it is
    // finished here while both exist.
    if (impl_->photos) impl_->photos->finish();
}

bool FrontendApp::open(std::string& error) {
    if (!impl_->open(error)) return false;
    // The game's photo key: the picture is drawn after this frame, at the asked scale.
    ScreenCapture::of(impl_->e).setTaker([this](const std::string& path, int scale, std::string& err) {
        return impl_->photos->ask(path, scale, err);
    });
    return true;
}
bool FrontendApp::closed() const { return impl_->closed; }

// False ends the loop: the window was closed or the game asked to quit. While minimised it returns
// true without stepping or drawing.
bool FrontendApp::playFrame(const std::function<void(std::int64_t)>& step) {
    Impl& s = *impl_;
    if (s.closed || !s.pump(false)) return false;
    s.tellFocus(s.focused);
    s.tellPause(s.minimised);
    if (s.minimised) {
        // A fresh clock makes the first frame after the restore step firstFrameUs instead of the
        // time spent away.
        s.clock = FrameClock(s.o.firstFrameUs);  // time spent minimised is not played
        return true;
    }
    const std::int64_t start = s.nowUs();
    // A fixed frame time, when set, replaces the measured one, so the steps do not depend on the
    // machine's speed.
    const std::int64_t dt = s.o.fixedFrameUs > 0 ? s.o.fixedFrameUs : s.clock.tick(start);
    s.readDevices();
    step(dt);
    // Checked straight after the step, so a game that has quit is not drawn again.
    if (s.e.quitRequested()) return false;
    s.followSleepTimeout();
    s.draw();
    s.reportShots(false);
    s.window.swap();
    return true;
}

int FrontendApp::run(const std::function<void(std::int64_t)>& step) {
    Impl& s = *impl_;
    const bool screenshot = !s.o.screenshot.empty();
    // With o.frames at 3 the loop ends after the third frame; at 0 or less one frame is still
    // played. Without a screenshot frames are not counted and only playFrame() ends the loop.
    for (int frames = 0; playFrame(step);)
        if (screenshot && ++frames >= s.o.frames) break;
    int code = 0;
    // Closing the window or quitting before the count is reached skips the picture, and the exit
    // code stays 0.
    if (screenshot && !s.closed && !s.e.quitRequested()) {
        std::string error;
        if (!writeScreenshot(s.o.screenshot, error)) {
            std::fprintf(stderr, "coachline: %s\n", error.c_str());
            code = 1;
        }
        s.reportShots(true);
        // A picture drawn with faults is not the game's picture: say so and fail the run.
        for (const std::string& f : drawFaults()) {
            std::fprintf(stderr, "coachline: %s\n", f.c_str());
            code = 1;
        }
    }
    s.e.applicationQuit();
    // Finished before the last report, so that report can also cover pictures handed to shots
    // here.
    s.photos->finish();
    s.reportShots(true);
    return code;
}

// The step gets no time and the clock is not touched: the script decides how far to advance.
// Focus, pause and devices are left alone too, and quitRequested() is not checked, so that is up
// to the caller.
bool FrontendApp::scriptedFrame(const std::function<void()>& step) {
    Impl& s = *impl_;
    if (s.closed || !s.pump(true)) return false;
    step();
    s.followSleepTimeout();
    s.draw();
    s.reportShots(false);
    s.window.swap();
    return true;
}

FramePixels FrontendApp::capture() {
    Impl& s = *impl_;
    // The last frame has been presented and its back buffer is gone: draw it again, unchanged.
    s.draw();
    // Has to come between draw() and swap(). The extra draw takes no game step but does count in
    // framesDrawn and the frame time.
    FramePixels f = readBack(s.window.drawableSize());
    s.window.swap();
    return f;
}

// An error returned here is also logged; results that arrive later come out through reportShots().
bool FrontendApp::writeScreenshot(const std::string& path, std::string& error) {
    Impl& s = *impl_;
    if (s.shots.write(path, capture(), error)) return true;
    s.e.log().line(error);
    return false;
}

// Joins the distinct OpenGL errors with the pictures reported missing. Before a successful open()
// there may be no picture cache, hence the check.
std::vector<std::string> FrontendApp::drawFaults() const {
    std::vector<std::string> out = impl_->glFaults;
    if (impl_->pictures) out.insert(out.end(), impl_->pictures->missing().begin(), impl_->pictures->missing().end());
    return out;
}

float FrontendApp::renderScale() const { return impl_->scale; }
Renderer::Stats FrontendApp::renderStats() const { return impl_->renderer ? impl_->renderer->stats() : Renderer::Stats{}; }

void FrontendApp::setOverlay(bool shown) { impl_->overlay = shown; }

int runFrontend(Engine& e, const std::function<void(std::int64_t)>& step, const FrontendOptions& o) {
    // Destroyed on return, so the caller's engine only has to outlive this call.
    FrontendApp app(e, o);
    std::string error;
    if (!app.open(error)) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 1;
    }
    return app.run(step);
}

} // namespace cl
