/*
 * Renders the scene for texture cameras into framebuffers kept by name, and hands their textures
 * to the picture cache for the HUD to show. `init` has to succeed before the first `update`, which
 * needs its clear texel, marker shader and vertex array. Each `update` first points the
 * render-target images at the clear texel, then redraws the camera pictures that are due and
 * publishes each camera's texture, fresh or not. All of this, the destructor included, needs a
 * current GL context.
 */
#include "frontend/RenderTargets.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/GlProgram.h"
#include "frontend/PictureCache.h"
#include "frontend/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MinimapMarker.h"
#include "platform/ui/Image.h"

namespace cl {

namespace {

// A screen-space quad around a marker's centre; a disc (soft edge) or the marker's picture.
constexpr const char* kMarkerVs = R"(#version 330 core
uniform vec2 uCenter;
uniform vec2 uHalf;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUv = corner;
    gl_Position = vec4(uCenter + (corner * 2.0 - 1.0) * uHalf, 0.0, 1.0);
}
)";
// Up to 0.62 of its radius the disc is plain `uColor`; from 0.72 outwards it is 85% white, a pale
// ring round the mark.
constexpr const char* kMarkerFs = R"(#version 330 core
precision mediump float;
uniform vec4 uColor;
uniform int uHasTex;
uniform sampler2D uTex;
in vec2 vUv;
out vec4 fragColor;
void main() {
    if (uHasTex == 1) {
        fragColor = texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor;
        return;
    }
    float r = length(vUv * 2.0 - 1.0);
    float edge = smoothstep(1.0, 0.82, r);
    float ring = smoothstep(0.62, 0.72, r);
    fragColor = vec4(mix(uColor.rgb, vec3(1.0), ring * 0.85), uColor.a * edge);
}
)";

} // namespace

RenderTargets::RenderTargets(Engine& e, Renderer& renderer, PictureCache& pictures)
    : engine_(e), renderer_(renderer), pictures_(pictures) {}

RenderTargets::~RenderTargets() {
    for (auto& [name, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (clear_) glDeleteTextures(1, &clear_);
    if (markerProgram_) glDeleteProgram(markerProgram_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
}

bool RenderTargets::init(std::string& error) {
    const unsigned char none[4] = {0, 0, 0, 0};
    glGenTextures(1, &clear_);
    glBindTexture(GL_TEXTURE_2D, clear_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, none);
    // The default minifying filter wants mipmaps; without them the texture would be incomplete and
    // sample as opaque black, not clear.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    markerProgram_ = gl::linkProgram(kMarkerVs, kMarkerFs, "minimap marker shader", error);
    if (!markerProgram_) return false;
    // Holds no attributes, as the corners come from gl_VertexID, but a core profile draws nothing
    // without a vertex array bound.
    glGenVertexArrays(1, &quadVao_);
    return true;
}

// Makes the GL names once and only renews the storage when the size changes. The size is noted
// before attaching, so a refused size is logged once and not every frame.
RenderTargets::Target& RenderTargets::target(const std::string& name, glm::ivec2 size) {
    Target& t = targets_[name];
    if (t.fbo && t.size == size) return t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.size = size;
    if (!gl::attachTextureDepth(t.fbo, t.color, t.depth, size))
        engine_.log().line("render target '" + name + "': framebuffer incomplete; its picture stays empty");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

void RenderTargets::update() {
    // Pictures nobody draws this frame are transparent: a camera switched off, or not there yet.
    for (const Image* img : engine_.FindObjectsOfType<Image>())
        if (Image::isRenderTargetName(img->picture)) pictures_.setExternal(img->picture, clear_, {1, 1});
    const bool odd = (++frame_ & 1) != 0;
    for (const Camera* cam : textureCameras(engine_)) {
        const glm::ivec2 size = cam->orthographic ? kMinimapSize : kViewSize;
        Target& t = target(cam->targetTexture, size);
        CameraView cv = cameraViewOf(*cam, float(size.x) / float(size.y));
        // The HUD reads pictures top row first; a framebuffer's first row is its bottom.
        cv.projection = glm::scale(glm::mat4(1.f), glm::vec3(1.f, -1.f, 1.f)) * cv.projection;
        ++t.framesSince;
        // `frame_` is 1 on the first update, so minimaps go first. A new target is drawn at once,
        // even out of turn: a view first drawn in frame 1 has waited one frame in frame 2, too
        // few, and is next drawn in frame 4.
        const bool turn = cam->orthographic == odd;
        const bool due = !t.drawn || (turn && (cam->orthographic ? cv.view != t.view || t.framesSince >= kMinimapEvery
                                                                 : t.framesSince >= kViewEvery));
        if (due) {
            renderer_.renderView(cv, size, t.fbo, false);
            // Has to follow `renderView` directly: it sets no framebuffer or viewport of its own
            // and draws into those of this target.
            if (cam->orthographic) drawMarkers(cv, size);
            t.drawn = true;
            t.framesSince = 0;
            t.view = cv.view;
        }
        // Needed every frame, redrawn or not, because the loop above has just put the clear texel
        // under this name.
        pictures_.setExternal("rt:" + cam->targetTexture, t.color, size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::drawMarkers(const CameraView& cv, glm::ivec2 size) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    gl::blendOverKeepingAlpha();
    glUseProgram(markerProgram_);
    const GLint uCenter = glGetUniformLocation(markerProgram_, "uCenter"), uHalf = glGetUniformLocation(markerProgram_, "uHalf"),
                uColor = glGetUniformLocation(markerProgram_, "uColor"), uHasTex = glGetUniformLocation(markerProgram_, "uHasTex");
    glUniform1i(glGetUniformLocation(markerProgram_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao_);
    const glm::mat4 viewProj = cv.projection * cv.view;
    for (const MinimapMarker* m : engine_.FindObjectsOfType<MinimapMarker>()) {
        if (!m->visible()) continue;
        const glm::vec4 clip = viewProj * glm::vec4(m->transform().position(), 1.f);
        // Behind a perspective camera; a flat one has w = 1 throughout. This also keeps the
        // division below from zero.
        if (clip.w <= 0.f) continue;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Marks beyond the edge are pinned to it, so the objective shows its direction.
        const glm::vec2 at = glm::clamp(ndc, glm::vec2(-0.92f), glm::vec2(0.92f));
        // A picture that cannot be read gives 0 too, so its marker falls back to the disc.
        const GLuint tex = m->picture.empty() ? 0 : pictures_.get(m->picture).texture;
        glUniform2f(uCenter, at.x, at.y);
        // Clip space is 2 wide, so `size` is the full width in pixels: 16 on a 256 map gives
        // 0.0625, or 8 pixels each side of the centre.
        glUniform2f(uHalf, m->size / float(size.x), m->size / float(size.y));
        glUniform4fv(uColor, 1, glm::value_ptr(m->color));
        glUniform1i(uHasTex, tex ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Depth testing stays off here; `renderView` turns it on again itself.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace cl
