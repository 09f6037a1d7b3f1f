#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GlHeaders.h"

struct ImDrawData;

namespace cl {

class Engine;
class Renderer;
class ScreenshotWriter;

// The photo key's pictures (ScreenCapture): larger than the window, with the HUD. A picture
// asked for during a frame is drawn after that frame, into a framebuffer of its own at the
// asked scale (or the largest the driver can draw, with a log line): the 3D view again, then
// the frame's own HUD draw data scaled up. The pixels come back through a pixel buffer, so the
// frame does not wait for the GPU; the next frame collects them (waiting then, if the GPU is
// still busy) and hands them to the writer, which encodes the PNG on its own thread.
class PhotoCapture {
public:
    PhotoCapture(Engine& e, Renderer& renderer, ScreenshotWriter& writer);
    ~PhotoCapture();  // needs the GL context; drops read-backs not collected
    PhotoCapture(const PhotoCapture&) = delete;
    PhotoCapture& operator=(const PhotoCapture&) = delete;

    // False with a message while earlier photos are still being made: each holds a large
    // picture in memory until its PNG is written, so a held-down key must not pile them up.
    bool ask(std::string path, int scale, std::string& error);
    static constexpr size_t kMostUnfinished = 2;
    // After the frame is drawn into the window: collects the read-backs of earlier frames and
    // draws the pictures asked for since. `hud` is the frame's ImGui draw data (may be null).
    void afterFrame(glm::ivec2 window, ImDrawData* hud);
    // Waits for every read-back under way and hands it to the writer.
    void finish();

    // The picture's size: `scale` times `window`, shrunk (keeping the window's shape) to fit
    // `limit` in both directions, never below one pixel.
    static glm::ivec2 fit(glm::ivec2 window, int scale, glm::ivec2 limit);

private:
    struct Asked {
        std::string path;
        int scale = 1;
    };
    struct Reading {
        std::string path;
        glm::ivec2 size{0};
        GLuint pbo = 0;
        GLsync fence = nullptr;
    };
    void draw(const Asked& a, glm::ivec2 window, ImDrawData* hud);
    void collect(Reading& r);
    glm::ivec2 limit();

    Engine& engine_;
    Renderer& renderer_;
    ScreenshotWriter& writer_;
    std::vector<Asked> asked_;
    std::vector<Reading> reading_;
    glm::ivec2 limit_{0};  // read from the driver once
};

} // namespace cl
