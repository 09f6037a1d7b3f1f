#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "frontend/CameraView.h"
#include "frontend/GlHeaders.h"

namespace cl {

class Engine;
class PictureCache;
class Renderer;

// The pictures cameras draw into (Camera::targetTexture): each frame, before the main view,
// every enabled such camera renders the scene (without shadows) into its own framebuffer, and
// the texture is handed to the picture cache as "rt:NAME", so HUD images show it. A flat
// (orthographic) camera is a minimap: the MinimapMarkers on show are drawn over it as discs or
// their pictures. The picture of a camera that is off is transparent, so its image shows nothing.
//
// To keep their cost a fraction of the main view's, the pictures are redrawn less often: a
// minimap when its camera has moved (five times a second, as it follows the coach) or else ten
// times a second; any other picture every second frame. Minimaps take the odd frames and the
// others the even ones, so no frame pays for both.
class RenderTargets {
public:
    RenderTargets(Engine& e, Renderer& renderer, PictureCache& pictures);
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    bool init(std::string& error);
    void update();

    static constexpr glm::ivec2 kMinimapSize{256, 256};
    static constexpr glm::ivec2 kViewSize{320, 180};  // as the HUD shows it on its reference screen

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
        bool drawn = false;
        int framesSince = 0;
        glm::mat4 view{0.f};  // the camera's view when last drawn
    };
    static constexpr int kMinimapEvery = 6;
    static constexpr int kViewEvery = 2;
    Target& target(const std::string& name, glm::ivec2 size);
    void drawMarkers(const CameraView& cv, glm::ivec2 size);

    Engine& engine_;
    Renderer& renderer_;
    PictureCache& pictures_;
    std::map<std::string, Target> targets_;
    std::uint64_t frame_ = 0;
    GLuint clear_ = 0;  // a transparent texel
    GLuint markerProgram_ = 0, quadVao_ = 0;
};

} // namespace cl
