/*
 * Takes screenshots at a multiple of the window's size without holding up the frame that asks for
 * them. ask only queues a request. The next afterFrame draws it off screen and starts a read-back
 * into a pixel buffer, and the afterFrame following that collects the pixels and hands them to the
 * writer. finish collects what is under way at the end and logs the requests never drawn. Apart
 * from ask and fit, the calls need the GL context to be current.
 */
#include "frontend/PhotoCapture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "frontend/CameraView.h"
#include "frontend/GlProgram.h"
#include "frontend/Renderer.h"
#include "frontend/ScreenshotWriter.h"
#include "platform/core/Engine.h"

namespace cl {

namespace {
std::string sizeText(glm::ivec2 s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }
} // namespace

PhotoCapture::PhotoCapture(Engine& e, Renderer& renderer, ScreenshotWriter& writer)
    : engine_(e), renderer_(renderer), writer_(writer) {}

// Read-backs still held here are released without being written, so finish has to run first for
// them to be kept.
PhotoCapture::~PhotoCapture() {
    for (Reading& r : reading_) {
        glDeleteSync(r.fence);
        glDeleteBuffers(1, &r.pbo);
    }
}

// Keeps the window's proportions when the limit bites: 1920x1080 at scale 4 wants 7680x4320, and a
// limit of 4096x4096 shrinks both sides by 0.533 to 4096x2304. Zero or negative input is raised to
// 1, so the divisions hold and the result is at least 1x1.
glm::ivec2 PhotoCapture::fit(glm::ivec2 window, int scale, glm::ivec2 limit) {
    window = glm::max(window, glm::ivec2(1));
    const glm::dvec2 want = glm::dvec2(window) * double(std::max(scale, 1));
    const double shrink = std::min({1.0, double(limit.x) / want.x, double(limit.y) / want.y});
    // The side that meets the limit lands on it, not a rounding below it.
    return glm::clamp(glm::ivec2(glm::floor(want * shrink + 1e-6)), glm::ivec2(1), glm::max(limit, glm::ivec2(1)));
}

glm::ivec2 PhotoCapture::limit() {
    if (limit_.x > 0) return limit_;
    GLint rb = 0, vp[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &rb);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, vp);
    // Both the renderbuffer and the viewport must take the size. The floor of 1 also marks the
    // value as known, so the driver is not asked again.
    limit_ = glm::max(glm::min(glm::ivec2(rb), glm::ivec2(vp[0], vp[1])), glm::ivec2(1));
    return limit_;
}

bool PhotoCapture::ask(std::string path, int scale, std::string& error) {
    // Counts photos at all three stages, queued, being read back and with the writer, since each
    // finished read-back holds a full picture in memory.
    if (asked_.size() + reading_.size() + writer_.pending() >= kMostUnfinished) {
        error = "the photos before it are still being written; " + path + " not taken";
        return false;
    }
    asked_.push_back({std::move(path), scale});
    return true;
}

void PhotoCapture::afterFrame(glm::ivec2 window, ImDrawData* hud) {
    // What was read back a frame ago is ready by now, or nearly: collecting it waits at most
    // for the GPU to finish that frame.
    for (Reading& r : reading_) collect(r);
    reading_.clear();
    // Emptying the queue before drawing means each request is drawn once, and a failed one is not
    // tried again.
    for (const Asked& a : std::exchange(asked_, {})) draw(a, window, hud);
}

void PhotoCapture::finish() {
    for (Reading& r : reading_) collect(r);
    reading_.clear();
    for (const Asked& a : std::exchange(asked_, {}))
        engine_.log().line("screenshot skipped: the window closed before " + a.path + " was drawn");
}

void PhotoCapture::draw(const Asked& a, glm::ivec2 window, ImDrawData* hud) {
    const glm::ivec2 wanted = glm::max(window, glm::ivec2(1)) * std::max(a.scale, 1);
    const glm::ivec2 size = fit(window, a.scale, limit());
    if (size != wanted)
        engine_.log().line("screenshot at " + sizeText(size) + ", the largest this driver draws (" + sizeText(wanted) +
                           " asked for)");
    GLuint fbo = 0, rbo[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rbo);
    const bool complete = gl::attachColourDepth(fbo, rbo, size);
    if (complete) {
        renderer_.renderView(cameraView(engine_, float(size.x) / float(size.y)), size, fbo, true);
        if (hud && hud->DisplaySize.x > 0.f && hud->DisplaySize.y > 0.f) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            const ImVec2 was = hud->FramebufferScale;
            // The HUD keeps its layout and is enlarged to fill the picture: a display size of
            // 1280x720 in a 3840x2160 photo gives a scale of 3. The old scale is put back because
            // the draw data belongs to the caller.
            hud->FramebufferScale = ImVec2(float(size.x) / hud->DisplaySize.x, float(size.y) / hud->DisplaySize.y);
            ImGui_ImplOpenGL3_RenderDrawData(hud);
            hud->FramebufferScale = was;
        }
        Reading r{a.path, size, 0, nullptr};
        glGenBuffers(1, &r.pbo);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, r.pbo);
        glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(size.x) * size.y * 4, nullptr, GL_STREAM_READ);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // With a pixel buffer bound, the null pointer is an offset of 0 into it, and the call can
        // return before the pixels are copied.
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        // Placed after the read, so once it signals the bytes are in the buffer.
        r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        reading_.push_back(std::move(r));
    } else {
        engine_.log().line("screenshot failed: the driver cannot draw a " + sizeText(size) + " picture");
    }
    // Reached on failure too, so the window's framebuffer is bound again whatever happened above.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Deleting them now is safe: the read-back above keeps what it needs until it is done.
    glDeleteRenderbuffers(2, rbo);
    glDeleteFramebuffers(1, &fbo);
}

// Frees the fence and the buffer but leaves their handles in r. Callers must clear reading_
// straight afterwards, or the destructor would delete them a second time.
void PhotoCapture::collect(Reading& r) {
    // The flush bit sends the fence to the GPU; without it the wait might never end. A result
    // other than a timeout leaves the loop, a failed wait included.
    while (glClientWaitSync(r.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(r.fence);
    FramePixels f;
    f.size = r.size;
    // GL returns the bottom row first; the flag tells the writer so.
    f.bottomUp = true;
    f.rgba.resize(size_t(r.size.x) * size_t(r.size.y) * 4);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, r.pbo);
    if (const void* p = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(f.rgba.size()), GL_MAP_READ_BIT)) {
        std::memcpy(f.rgba.data(), p, f.rgba.size());
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    } else {
        // Empty marks the failure for the test below. A picture is at least 1x1, so a good one is
        // never empty.
        f.rgba.clear();
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteBuffers(1, &r.pbo);
    std::string error;
    if (f.rgba.empty())
        engine_.log().line("screenshot failed: " + r.path + ": the picture could not be read back");
    else if (!writer_.write(r.path, std::move(f), error))
        engine_.log().line("screenshot failed: " + error);
}

} // namespace cl
