#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/CameraView.h"
#include "frontend/EffectsRenderer.h"
#include "frontend/GlHeaders.h"
#include "frontend/MeshBuilder.h"
#include "frontend/PictureCache.h"

namespace cl {

class Engine;
class MeshRenderer;

// Draws the open scenes' MeshRenderers from the active camera with OpenGL 3.3 core: a sky
// gradient with the sun's disc, one lit shader (ambient from the sky, the directional sun with a
// shadow map) and linear distance fog; see-through shapes last, far to near. Needs a current GL
// context for its whole life.
class Renderer {
public:
    explicit Renderer(Engine& e, PictureCache& pictures);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and uploads the shapes; false with a message if the driver refuses.
    bool init(std::string& error);
    // One frame into the bound framebuffer of `pixels` size.
    void render(glm::ivec2 pixels);

    struct Stats {
        int candidates = 0;     // enabled, visible shapes in the open scenes
        int drawn = 0;          // of those, drawn in the view
        int shadowCasters = 0;  // drawn into the shadow map
        int drawCalls = 0;      // every draw call of the frame, sky and shadows included
    };
    const Stats& stats() const { return stats_; }

    static constexpr int kShadowMapSize = 1536;
    static constexpr float kShadowRadius = 45.f;  // metres around the view covered by shadows

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    GpuMesh upload(const MeshData& m);
    const GpuMesh& meshFor(const MeshRenderer& r, glm::mat4& model);
    void drawShadows(const std::vector<const MeshRenderer*>& items, const glm::mat4& lightViewProj);

    Engine& engine_;
    PictureCache& pictures_;
    GLuint litProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GpuMesh box_, plane_, cylinder_, sphere_;
    std::map<int, GpuMesh> capsules_;  // by height / diameter in kCapsuleAspectStep steps
    EffectsRenderer effects_;  // water and particles, after the shapes
    Stats stats_;
};

} // namespace cl
