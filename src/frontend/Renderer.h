#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/CameraView.h"
#include "frontend/EffectsRenderer.h"
#include "frontend/GlHeaders.h"
#include "frontend/GpuBacklog.h"
#include "frontend/MeshBuilder.h"
#include "frontend/PictureCache.h"
#include "frontend/StaticBatches.h"

namespace cl {

class Engine;
class MeshRenderer;
class MotionSmoother;

// Draws the enabled MeshRenderers (RenderRegistry) from the active camera with OpenGL 3.3 core:
// one lit shader (ambient from the sky, the directional sun with a shadow map) and linear
// distance fog, then a sky gradient with the sun's disc where nothing was drawn, then the
// see-through shapes far to near. Shapes outside the view are skipped; opaque ones go near to far
// so hidden pixels are rejected before shading; shapes standing still are drawn merged
// (StaticBatches). Needs a current GL context for its whole life.
//
// A new kind of drawable gets its own component registered in RenderRegistry and its own pass
// here, between the opaque shapes and the see-through ones (or after them if it blends).
class Renderer {
public:
    explicit Renderer(Engine& e, PictureCache& pictures);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and uploads the shapes; false with a message if the driver refuses.
    bool init(std::string& error);
    // Draw what physics moves between its last two steps; null draws poses as they are.
    void setSmoother(const MotionSmoother* s) { smoother_ = s; }
    // One frame of the active camera onto the window's framebuffer of `pixels` size (which needs
    // no depth buffer): the view is drawn into a picture at `scale` of the pixels each way and
    // copied or scaled up onto the window.
    void render(glm::ivec2 pixels, float scale = 1.f);
    // One view into `framebuffer` (one with a depth buffer: not the window's) of `pixels` size.
    // Not `whole`, as render targets draw, it goes without shadows and without the shapes under
    // a pixel across, to keep its cost small.
    void renderView(CameraView cv, glm::ivec2 pixels, GLuint framebuffer, bool whole);

    struct Stats {
        int candidates = 0;     // enabled, visible shapes in the open scenes
        int drawn = 0;          // of those, drawn in the view
        int shadowCasters = 0;  // drawn into the shadow map
        int drawCalls = 0;      // every draw call of the frame, sky and shadows included
    };
    const Stats& stats() const { return stats_; }

    static constexpr int kShadowMapSize = 1024;
    static constexpr float kShadowRadius = 45.f;  // metres around the view covered by shadows
    static constexpr float kShadowTexel = 2.f * kShadowRadius / float(kShadowMapSize);  // metres

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    // One shape, or one batch of still shapes, to draw this frame, with its world bounds for
    // culling.
    struct Item {
        const GpuMesh* mesh = nullptr;
        const GpuMesh* shadowMesh = nullptr;  // as finely divided as the shadow map can show
        glm::mat4 model{1.f};
        glm::vec4 color{1.f};
        GLuint texture = 0;
        glm::vec4 uv{1.f, 1.f, 0.f, 0.f};  // repeats and offset
        bool castShadows = true;
        bool closed = true;     // its faces turned away are hidden behind its own: skipped when opaque
        bool mirrored = false;  // a world matrix that turns the triangles round
        bool merged = false;  // drawn by its batch
        int shapes = 1;
        glm::vec3 centre{0.f};
        float radius = 0.f;
        float distance = 0.f;  // from the eye
        bool inView = false;
        bool inShadowBox = false;  // within the shadow map's reach: shaded with its look-ups
    };
    // A variant of the lit shader with the locations of its per-shape uniforms.
    struct LitProgram {
        GLuint program = 0;
        GLint model = -1, normalMat = -1, color = -1, uv = -1;
        // What the per-shape uniforms hold: the software rasteriser takes every change as new
        // state for the draw, and consecutive batches all draw with the same ones.
        bool known = false;
        glm::mat4 lastModel{1.f};
        glm::vec4 lastColor{1.f}, lastUv{1.f};
    };
    static constexpr int kTextured = 1, kShadowed = 2;
    GpuMesh upload(const MeshData& m);
    static void drop(GpuMesh& m);
    // Uploads the batches that changed since the last frame and adds the batches to the items.
    void syncBatches(glm::vec3 eye);
    // Round shapes come in levels of detail, finest first; a shape `across` pixels (or shadow-map
    // texels) wide gets the coarsest one whose facets stay too small to see.
    static constexpr int kDetailLevels = 3;
    static int detailFor(float across);
    // The mesh of a shape at a level of detail; `model` (its world matrix) gains the capsule's
    // own scaling.
    const GpuMesh& meshFor(const MeshRenderer& r, glm::mat4& model, int detail);
    // The frame's shapes from the registry: culled to the view, opaque near to far, see-through
    // far to near. `pixelsPerMetre` is a metre's width on screen one metre from the eye.
    // `minPixels`: shapes drawn on their own that are narrower on screen are left out.
    void gather(const CameraView& cv, const glm::mat4& viewProj, float pixelsPerMetre, float minPixels);
    void drawShadows(const glm::mat4& lightView, const glm::mat4& lightProj);

    Engine& engine_;
    PictureCache& pictures_;
    LitProgram lit_[4];  // by kTextured | kShadowed
    GLuint shadowProgram_ = 0, skyProgram_ = 0, presentProgram_ = 0;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    // What the shadow map holds: the light's box and each caster drawn (mesh and light-space
    // matrix). A frame that would draw the same keeps the map as it is.
    struct ShadowCaster {
        const GpuMesh* mesh;
        glm::mat4 mvp;
    };
    std::vector<ShadowCaster> shadowCasters_, drawnCasters_;
    std::vector<const Item*> casterItems_;  // this frame's, beside shadowCasters_
    glm::mat4 drawnLightViewProj_{0.f};
    std::uint64_t drawnBatchVersion_ = ~std::uint64_t(0);
    GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;  // the view's picture: colour and depth
    glm::ivec2 sceneSize_{0}, sceneRefused_{0};  // the picture's size; the last the driver refused
    bool sceneNearest_ = false;                  // its filter (a new picture's is linear)
    GpuMesh box_, plane_;
    MeshData boxData_, planeData_, cylinderData_;  // what batches are made of
    GpuMesh cylinders_[kDetailLevels], spheres_[kDetailLevels];
    std::map<int, GpuMesh> capsules_;  // by height / diameter in kCapsuleAspectStep steps
    EffectsRenderer effects_;  // water and particles, after the shapes
    GpuBacklog backlog_{32};  // draw calls a chunk: as fast as a queue a frame, ~25 MB less in the town
    Stats stats_;
    const MotionSmoother* smoother_ = nullptr;
    StaticBatches batches_;
    struct GpuBatch {
        GpuMesh mesh;
        std::uint64_t version = 0;
    };
    std::map<const void*, GpuBatch> gpuBatches_;  // by the batch it holds
    std::uint64_t syncedVersion_ = 0;
    std::vector<StaticBatches::Shape> shapes_;
    std::vector<Item> items_;  // kept between frames: no allocation once the scene is seen
    std::vector<const Item*> opaque_, clear_;
};

} // namespace cl
