#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/CameraView.h"
#include "frontend/GlHeaders.h"

namespace cl {

class Engine;

// Draws what the lit shapes cannot: water surfaces that move (WaterSurface) and particle bursts
// as camera-facing billboards (ParticleSystem). Called by the Renderer after the scene's shapes,
// into the same framebuffer and depth buffer.
class EffectsRenderer {
public:
    struct Light {
        glm::vec3 toSun{0.f, 1.f, 0.f};
        glm::vec3 sunColor{1.f};
        glm::vec3 skyTop{0.3f, 0.5f, 0.8f};
        glm::vec3 fogColor{0.7f};
        glm::vec2 fog{60.f, 400.f};
    };

    explicit EffectsRenderer(Engine& e) : engine_(e) {}
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    bool init(std::string& error);
    // Returns how many water sheets and particles it drew.
    int draw(const CameraView& cv, const Light& light);

private:
    Engine& engine_;
    GLuint waterProgram_ = 0, particleProgram_ = 0;
    GLuint gridVao_ = 0, gridVbo_ = 0, gridEbo_ = 0;
    GLsizei gridCount_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> instances_;
};

} // namespace cl
