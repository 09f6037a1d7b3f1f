#include "frontend/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/GlProgram.h"
#include "frontend/MotionSmoother.h"
#include "platform/core/Engine.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SunLight.h"
#include "platform/vehicle/ChaseCamera.h"

namespace cl {

namespace {

// The lit shader is built in variants (TEXTURED, SHADOWED): the software rasteriser runs both
// sides of a branch for every pixel, so work a shape does not need is left out at compile time.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // batched shapes carry their colour; others leave it white
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWED
out vec3 vLight;  // in the shadow map: texel coordinates and depth, 0 to 1
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
#if TEXTURED
    vUv = aUv;
#endif
#if SHADOWED
    vLight = (uLightViewProj * w).xyz;  // an orthographic box: w stays 1
#endif
    gl_Position = uViewProj * w;
}
)";

// Has no #version line of its own: init() puts one in front together with the TEXTURED and
// SHADOWED values, for both stages alike, so that their inputs and outputs match. Only the sun's
// part is dimmed by the shadow; ambient light stays, so a shaded face is not black. Fog is mixed
// in last, over the lit colour, and leaves alpha alone.
const char* kLitFs = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uUv;  // texture repeats (xy) and offset (zw)
#endif
#if SHADOWED
in vec3 vLight;
uniform sampler2DShadow uShadow;
uniform float uTexel;
#endif
uniform vec4 uColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start); 0 and 0 for no fog
out vec4 fragColor;

#if SHADOWED
// Four filtered taps round the point, one taken by each pixel of a 2x2 block and shared through
// the derivatives (which subtract within the block): a quarter of the look-ups. Each pixel reads
// its own value off the bilinear patch through the four taps, so the soft edge stays smooth.
float sunVisible(float ndl) {
    vec3 p = vLight;
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
    vec2 side = mod(floor(gl_FragCoord.xy), 2.0) * 2.0 - 1.0;
    vec2 k = vec2(dFdx(side.x), dFdy(side.y)) * 0.5;  // 1 where blocks start on even pixels, else -1
    vec2 e = side * k;                                 // -1 left or below in its block, 1 right or above
    // Where a pixel covers a texel or more, its neighbours' taps lie a pixel away: the taps draw
    // in to the pixels themselves, or each pixel would read the map off to one side.
    vec2 dx = dFdx(p.xy), dy = dFdy(p.xy);
    float spread = 0.75 * uTexel * clamp(1.5 - max(length(dx), length(dy)) / uTexel, 0.0, 1.0);
    float s = texture(uShadow, vec3(p.xy + side * spread, p.z - bias));
    // Mean, slopes and twist of the patch, from the block's sums of s, s e.x, s e.y, s e.x e.y.
    vec4 v = s * vec4(1.0, e.x, e.y, e.x * e.y);
    vec4 c = dFdy(dFdx(v * side.x) * (k.x * side.y)) * (k.y * 0.25);
    // The taps lie at e.x a + e.y b from the block's centre, this pixel at q: find it on the patch.
    vec2 a = 0.5 * dx + vec2(spread * k.x, 0.0);
    vec2 b = 0.5 * dy + vec2(0.0, spread * k.y);
    vec2 q = 0.5 * (e.x * dx + e.y * dy);
    float det = a.x * b.y - a.y * b.x;
    vec2 at = abs(det) > 1e-14 ? vec2(q.x * b.y - q.y * b.x, a.x * q.y - a.y * q.x) / det : e;
    at = clamp(at, -1.0, 1.0);
    float lit = clamp(c.x + c.y * at.x + c.z * at.y + c.w * at.x * at.y, 0.0, 1.0);
    // Outside the shadow map's square everything is in the sun.
    vec3 inside = step(vec3(0.0), p) * step(p, vec3(1.0));
    return mix(1.0, lit, inside.x * inside.y * inside.z);
}
#endif

void main() {
    vec3 n = normalize(vNormal);
    vec4 base = uColor * vColor;
#if TEXTURED
    base *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y) * uUv.xy + uUv.zw);
#endif
    float ndl = max(dot(n, uToSun), 0.0);
    // Sky light from above, a little bounce from the ground below.
    vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5) + uSkyTop * 0.08 * max(n.y, 0.0);
    float sun = ndl;
#if SHADOWED
    sun *= sunVisible(ndl);
#endif
    vec3 lit = base.rgb * (ambient + uSunColor * sun);
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Reads only the position at attribute 0, so single meshes and batches can both be drawn with it
// although their vertices differ in length.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// Depth is stored without any help from the shader, and the shadow framebuffer has no colour
// buffer to write to.
const char* kShadowFs = R"(#version 330 core
void main() {}
)";

// One triangle over the whole screen; the view ray of each pixel picks the sky's colour. The
// point on the far plane is affine in the screen position, so the ray is found per corner.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing else was drawn
}
)";

// Above the horizon the colour goes from uSkyBottom to uSkyTop, reached at a height of 0.45, about
// 27 degrees up. Just below it the sky fades into a half-and-half mix with the fog colour. In the
// sun's part s128 starts as s^16 and three squarings make it s^128; then 3 * 256 + 128 + 4 gives
// the 900, and 8 + 4 the 12.
const char* kSkyFs = R"(#version 330 core
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    vec3 sky = mix(uSkyBottom, uSkyTop, smoothstep(0.0, 0.45, up));
    sky = mix(mix(uFogColor, uSkyBottom, 0.5), sky, smoothstep(-0.08, 0.02, up));
    // The sun's disc and glow, s^900 and s^12, by squaring: the software rasteriser's pow is
    // a logarithm and an exponential per pixel.
    float s = max(dot(dir, uToSun), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float s8 = s4 * s4, s128 = s8 * s8;
    s128 *= s128;
    s128 *= s128;
    s128 *= s128;
    float s256 = s128 * s128;
    sky += uSunColor * (s256 * s256 * s256 * s128 * s4 * 2.0 + s8 * s4 * 0.12);
    fragColor = vec4(sky, 1.0);
}
)";

// The 3D view's picture over the whole window: a rectangle of two triangles, as a strip.
const char* kPresentVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kPresentFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

using gl::loc;
using gl::set;

// The six planes of a view-projection's frustum (x, y, z inward normal, w distance).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm stores columns, so after the transpose t[i] is row i of the matrix. A point is inside
    // the left plane when x >= -w in clip space, which is dot(row 3 + row 0, point) >= 0; the
    // other five follow in the same way.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With normals of length one, the dot product is a distance in world units and can be compared
    // with a sphere's radius.
    for (glm::vec4& q : p) q /= glm::length(glm::vec3(q));
    return p;
}

// The software rasteriser pays for every pixel of a face, hidden or not: the faces of a closed
// shape turned away from the eye (or the light) are not drawn at all. Keeps GL's state as asked
// and sets it only when it changes.
struct FaceCulling {
    // Both fields must agree with GL's real state when the object is made, since set() skips calls
    // it believes needless. The destructor puts the same two defaults back, so one user can follow
    // another.
    bool on = false;
    GLenum front = GL_CCW;
    // `clockwise` says which way round front faces come out on the screen. While culling is off
    // the winding has no effect on these draws, so it is left as it was until the next shape that
    // wants culling.
    void set(bool want, bool clockwise) {
        if (want != on) {
            (want ? glEnable : glDisable)(GL_CULL_FACE);
            on = want;
        }
        const GLenum f = clockwise ? GL_CW : GL_CCW;
        if (want && f != front) {
            glFrontFace(f);
            front = f;
        }
    }
    ~FaceCulling() {
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
};

// Whether a view turns triangles round on the screen: the game's left-handed axes do, and so
// does a picture drawn upside down for the HUD, which turns them back.
bool mirrors(const glm::mat4& view, const glm::mat4& projection) {
    // A negative determinant means the view flips handedness, and each negative projection scale
    // flips once more. A flipping view (-1) with scales 1.8 and -1.8 gives +3.24: two flips cancel
    // and the winding stays.
    return glm::determinant(glm::mat3(view)) * projection[0][0] * projection[1][1] < 0.f;
}

// Whether a shape's place in the light's box is as it was: resting bodies tremble by
// micrometres on their contacts, under a thousandth of a shadow-map texel and a twentieth of its
// depth step, which the map cannot show. Compared with the pose last drawn, so a slow creep still
// draws anew.
bool still(const glm::mat4& a, const glm::mat4& b) {
    constexpr float kTremble = 1e-6f;  // in the light's clip space, per element
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > kTremble) return false;
    return true;
}

// Drops a sphere only when it lies wholly outside one plane. Near a corner of the frustum a sphere
// may pass although it is out of sight, which costs a draw but never loses a visible shape.
bool sphereVisible(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

} // namespace

Renderer::Renderer(Engine& e, PictureCache& pictures) : engine_(e), pictures_(pictures), effects_(e) {}

Renderer::~Renderer() {
    drop(box_), drop(plane_);
    for (int i = 0; i < kDetailLevels; ++i) drop(cylinders_[i]), drop(spheres_[i]);
    for (auto& [k, m] : capsules_) drop(m);
    for (auto& [k, b] : gpuBatches_) drop(b.mesh);
    for (const LitProgram& l : lit_)
        if (l.program) glDeleteProgram(l.program);
    for (GLuint p : {shadowProgram_, skyProgram_, presentProgram_})
        if (p) glDeleteProgram(p);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_), glDeleteTextures(1, &sceneTex_), glDeleteRenderbuffers(1, &sceneDepth_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

// Clearing the handles makes a second drop of the same mesh do nothing.
void Renderer::drop(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = {};
}

// The caller owns the result and gives it back through drop(). Attribute 3 is left disabled, so
// these meshes take the constant white that renderView sets for it.
Renderer::GpuMesh Renderer::upload(const MeshData& m) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    // The vertex array remembers this binding, so it must be made while g.vao is bound; a draw
    // then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    g.count = GLsizei(m.indices.size());
    return g;
}

bool Renderer::init(std::string& error) {
    for (int v = 0; v < 4; ++v) {
        const std::string head = std::string("#version 330 core\n#define TEXTURED ") + ((v & kTextured) ? "1" : "0") +
                                 "\n#define SHADOWED " + ((v & kShadowed) ? "1" : "0") + "\n";
        LitProgram& l = lit_[v];
        l.program = gl::linkProgram((head + kLitVs).c_str(), (head + kLitFs).c_str(), "shader", error);
        if (!l.program) return false;
        l.model = loc(l.program, "uModel");
        l.normalMat = loc(l.program, "uNormalMat");
        l.color = loc(l.program, "uColor");
        l.uv = loc(l.program, "uUv");
    }
    shadowProgram_ = gl::linkProgram(kShadowVs, kShadowFs, "shader", error);
    if (!shadowProgram_) return false;
    skyProgram_ = gl::linkProgram(kSkyVs, kSkyFs, "shader", error);
    if (!skyProgram_) return false;
    presentProgram_ = gl::linkProgram(kPresentVs, kPresentFs, "shader", error);
    if (!presentProgram_) return false;
    glUseProgram(presentProgram_);
    set(presentProgram_, "uScene", 0);
    glUseProgram(0);
    if (!effects_.init(error)) return false;
    glGenVertexArrays(1, &emptyVao_);

    boxData_ = makeBox();
    planeData_ = makePlane();
    box_ = upload(boxData_);
    plane_ = upload(planeData_);
    // The software rasteriser pays for every triangle, however small: a tree across the street
    // needs no thousand facets.
    constexpr int kSegments[kDetailLevels] = {32, 16, 8};
    for (int i = 0; i < kDetailLevels; ++i) {
        cylinders_[i] = upload(makeCylinder(kSegments[i]));
        spheres_[i] = upload(makeSphere(kSegments[i] / 2, kSegments[i]));
    }
    // Merged posts and trunks keep the middle level wherever they stand.
    cylinderData_ = makeCylinder(kSegments[1]);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Sixteen bits: a step is ~8 mm of the light's 500 m depth range, far finer than the bias.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Shadows are a nicety: without the framebuffer the scene is drawn unshadowed.
        engine_.log().line("renderer: shadow map framebuffer incomplete; drawing without shadows");
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }
    return true;
}

// Gives an index into cylinders_ and spheres_, where a higher one is coarser: 200 pixels across
// gives 0 (32 sides), 100 gives 1 (16 sides) and 20 gives 2 (8 sides). Callers pass screen pixels
// or shadow-map texels.
int Renderer::detailFor(float across) {
    // A facet of a 32-sided outline is a tenth of its width: at 160 pixels that is 16, and the
    // coarser levels keep about the same on smaller shapes.
    return across >= 160.f ? 0 : across >= 48.f ? 1 : 2;
}

// May change `model`, for capsules only, so a matrix must go through here just once. `detail`
// matters only to cylinders and spheres.
const Renderer::GpuMesh& Renderer::meshFor(const MeshRenderer& r, glm::mat4& model, int detail) {
    switch (r.shape) {
    case MeshShape::Box: return box_;
    case MeshShape::Plane: return plane_;
    case MeshShape::Cylinder: return cylinders_[detail];
    case MeshShape::Sphere: return spheres_[detail];
    case MeshShape::Capsule: {
        const float aspect = capsuleAspect(r.size);
        // Capsules whose aspects round to the same step share the mesh made for the first of them.
        // Items keep pointers to these meshes, so capsules_ must not move its elements when it
        // grows.
        const int key = int(std::lround(aspect / kCapsuleAspectStep));
        auto it = capsules_.find(key);
        if (it == capsules_.end()) it = capsules_.emplace(key, upload(makeCapsule(aspect, 8, 24))).first;
        // The capsule mesh already has its height: scale y by the diameter like x and z.
        model = model * glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f / aspect, 1.f));
        return it->second;
    }
    }
    // Reached only by a shape value outside the cases above, which is drawn as a box.
    return box_;
}

void Renderer::gather(const CameraView& cv, const glm::mat4& viewProj, float pixelsPerMetre, float minPixels) {
    items_.clear();
    shapes_.clear();
    opaque_.clear();
    clear_.clear();
    for (const Ref<MeshRenderer>& ref : RenderRegistry::of(engine_).meshes.live()) {
        const MeshRenderer& r = *ref;
        Item it;
        it.color = r.drawColor();
        if (it.color.a <= 0.f) continue;
        const glm::mat4 world = r.shapeToWorld();
        it.model = smoother_ ? smoother_->drawn(r, world) : world;
        it.texture = pictures_.get(r.texture).texture;
        if (it.texture) it.uv = {r.textureScale.x, r.textureScale.y, r.textureOffset.x, r.textureOffset.y};
        it.castShadows = r.castShadows;
        it.closed = r.shape != MeshShape::Plane;
        it.mirrored = glm::determinant(glm::mat3(it.model)) < 0.f;
        // The unit shape spans half a metre each way along its three scaled axes.
        it.centre = glm::vec3(it.model[3]);
        const float sx = glm::length(glm::vec3(it.model[0])), sy = glm::length(glm::vec3(it.model[1])),
                    sz = glm::length(glm::vec3(it.model[2]));
        it.radius = 0.5f * (sx + sy + sz);
        it.distance = glm::distance(it.centre, cv.eye);
        // Round shapes turn about their y axis: their outline is as fine as they are wide.
        const float width = std::max(sx, sz);
        const float onScreen = width * pixelsPerMetre / std::max(it.distance - it.radius, 0.1f);
        glm::mat4 shadowModel = it.model;
        it.shadowMesh = &meshFor(r, shadowModel, detailFor(width / kShadowTexel));
        it.mesh = &meshFor(r, it.model, detailFor(onScreen));
        const MeshData* data = r.shape == MeshShape::Box        ? &boxData_
                               : r.shape == MeshShape::Plane    ? &planeData_
                               : r.shape == MeshShape::Cylinder ? &cylinderData_
                                                                : nullptr;  // spheres keep their detail levels
        // Still shapes are told by where they are, not where they are drawn: the blend between two
        // equal poses is not bit-exact.
        shapes_.push_back({&r, data, world, it.color, it.texture, it.uv, it.castShadows});
        items_.push_back(it);
    }
    stats_.candidates = int(items_.size());
    batches_.update(shapes_);
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i].merged = batches_.merged(i);
    syncBatches(cv.eye);

    const std::array<glm::vec4, 6> planes = frustumPlanes(viewProj);
    for (Item& it : items_) {
        if (it.merged) continue;
        it.inView = sphereVisible(planes, it.centre, it.radius) &&
                    2.f * it.radius * pixelsPerMetre >= minPixels * std::max(it.distance - it.radius, 0.1f);
        if (it.inView) (it.color.a < 1.f ? clear_ : opaque_).push_back(&it);
    }
    // Opaque near to far: the software rasteriser tests depth before shading, so what is hidden
    // behind a nearer shape costs almost nothing. See-through far to near, to blend correctly.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) { return a->distance < b->distance; });
    std::stable_sort(clear_.begin(), clear_.end(), [](const Item* a, const Item* b) { return a->distance > b->distance; });
}

void Renderer::syncBatches(glm::vec3 eye) {
    const auto& batches = batches_.batches();
    if (batches_.version() != syncedVersion_) {
        syncedVersion_ = batches_.version();
        std::set<const void*> live;
        for (const auto& [key, b] : batches) live.insert(&b);
        for (auto it = gpuBatches_.begin(); it != gpuBatches_.end();) {
            if (live.count(it->first)) {
                ++it;
                continue;
            }
            drop(it->second.mesh);
            it = gpuBatches_.erase(it);
        }
        for (const auto& [key, b] : batches) {
            GpuBatch& g = gpuBatches_[&b];
            if (g.version == b.version) continue;
            if (!g.mesh.vao) {
                glGenVertexArrays(1, &g.mesh.vao);
                glGenBuffers(1, &g.mesh.vbo);
                glGenBuffers(1, &g.mesh.ebo);
                glBindVertexArray(g.mesh.vao);
                glBindBuffer(GL_ARRAY_BUFFER, g.mesh.vbo);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.mesh.ebo);
                using V = StaticBatches::Vertex;
                const auto stride = GLsizei(sizeof(V));
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, position)));
                glEnableVertexAttribArray(1);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, normal)));
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
                glEnableVertexAttribArray(3);
                glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, color)));
            } else {
                glBindVertexArray(g.mesh.vao);
                glBindBuffer(GL_ARRAY_BUFFER, g.mesh.vbo);
            }
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(StaticBatches::Vertex)), b.vertices.data(),
                         GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(b.indices.size() * sizeof(std::uint32_t)), b.indices.data(),
                         GL_STATIC_DRAW);
            glBindVertexArray(0);
            g.mesh.count = GLsizei(b.indices.size());
            g.version = b.version;
        }
        batches_.releaseGeometry();
    }
    for (const auto& [key, b] : batches) {
        GpuBatch& g = gpuBatches_.at(&b);
        Item it;
        it.mesh = it.shadowMesh = &g.mesh;
        it.texture = b.texture;
        it.castShadows = b.castShadows;
        it.shapes = b.shapes;
        it.centre = b.centre;
        it.radius = b.radius;
        // Near to far by the nearest part: the batch round the camera goes first.
        const float d = glm::distance(b.centre, eye);
        it.distance = std::max(d - b.radius, 0.f) + d * 1e-3f;
        items_.push_back(it);
    }
}

void Renderer::drawShadows(const glm::mat4& lightView, const glm::mat4& lightProj) {
    const glm::mat4 lightViewProj = lightProj * lightView;
    // Casters anywhere in the light's box, seen or not: a wall behind the camera still shades
    // the road in front of it.
    const std::array<glm::vec4, 6> planes = frustumPlanes(lightViewProj);
    shadowCasters_.clear();
    std::vector<const Item*>& casters = casterItems_;
    casters.clear();
    for (Item& it : items_) {
        if (it.merged) continue;
        it.inShadowBox = sphereVisible(planes, it.centre, it.radius);
        if (!it.castShadows || it.color.a < 0.5f || !it.inShadowBox) continue;
        shadowCasters_.push_back({it.shadowMesh, lightViewProj * it.model});
        casters.push_back(&it);
    }
    stats_.shadowCasters = int(casters.size());
    // Standing still, the map comes out the same: drawing it again would cost the rasteriser a
    // million depth tests for nothing. Batches count by their version: one re-made is new.
    if (batches_.version() == drawnBatchVersion_ && still(lightViewProj, drawnLightViewProj_) &&
        shadowCasters_.size() == drawnCasters_.size() &&
        std::equal(shadowCasters_.begin(), shadowCasters_.end(), drawnCasters_.begin(),
                   [](const ShadowCaster& a, const ShadowCaster& b) { return a.mesh == b.mesh && still(a.mvp, b.mvp); }))
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram_);
    const GLint uMvp = loc(shadowProgram_, "uMvp");
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    // A closed shape's faces turned from the light lie behind its lit ones: the map is the same
    // without them.
    FaceCulling culling;
    const bool lightMirrors = mirrors(lightView, lightProj);
    glm::mat4 lastMvp(0.f);  // no shape's
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const Item& it = *casters[i];
        culling.set(it.closed, it.mirrored != lightMirrors);
        const glm::mat4& mvp = shadowCasters_[i].mvp;
        if (mvp != lastMvp) glUniformMatrix4fv(uMvp, 1, GL_FALSE, glm::value_ptr(mvp));  // batches share theirs
        lastMvp = mvp;
        glBindVertexArray(it.shadowMesh->vao);
        glDrawElements(GL_TRIANGLES, it.shadowMesh->count, GL_UNSIGNED_INT, nullptr);
        backlog_.drew();
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawnLightViewProj_ = lightViewProj;
    drawnBatchVersion_ = batches_.version();
    std::swap(drawnCasters_, shadowCasters_);
}

void Renderer::render(glm::ivec2 pixels, float scale) {
    pixels = glm::max(pixels, glm::ivec2(1));
    const CameraView cv = cameraView(engine_, float(pixels.x) / float(pixels.y));
    const glm::ivec2 inner = glm::clamp(glm::ivec2(glm::round(glm::vec2(pixels) * scale)), glm::ivec2(1), pixels);
    if (inner != sceneSize_) {
        if (inner == sceneRefused_) return;  // said once
        if (!sceneFbo_) {
            glGenFramebuffers(1, &sceneFbo_);
            glGenTextures(1, &sceneTex_);
            glGenRenderbuffers(1, &sceneDepth_);
        }
        sceneSize_ = gl::attachTextureDepth(sceneFbo_, sceneTex_, sceneDepth_, inner, true) ? inner : glm::ivec2(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (sceneSize_ != inner) {
            sceneRefused_ = inner;
            engine_.log().line("renderer: the driver cannot draw the 3D view into a picture of " + std::to_string(inner.x) +
                               "x" + std::to_string(inner.y) + "; the window stays empty");
            return;
        }
        sceneNearest_ = false;  // made anew, linear
    }
    // Whole size is copied pixel for pixel (the fast copy takes nearest texels only); smaller is
    // stretched, smoothly.
    if (const bool nearest = inner == pixels; nearest != sceneNearest_) {
        const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, sceneTex_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        sceneNearest_ = nearest;
    }
    renderView(cv, inner, sceneFbo_, true);
    // Onto the window by a textured rectangle, not glBlitFramebuffer: with a plain copying
    // shader, a BGRA picture and a window without depth, the software rasteriser copies
    // rectangles by a fast path its blit does not take.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pixels.x, pixels.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(presentProgram_);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    ++stats_.drawCalls;
}

void Renderer::renderView(CameraView cv, glm::ivec2 pixels, GLuint framebuffer, bool whole) {
    stats_ = {};
    pixels = glm::max(pixels, glm::ivec2(1));
    // A camera following a moving body goes with the body as it is drawn, between two steps.
    if (smoother_ && cv.camera)
        if (const auto* chase = cv.camera->gameObject().GetComponent<ChaseCamera>(); chase && chase->target) {
            const glm::vec3 off = smoother_->offset(*chase->target);
            cv.eye += off;
            cv.view = cv.view * glm::translate(glm::mat4(1.f), -off);
        }
    const glm::mat4 viewProj = cv.projection * cv.view;

    RenderRegistry& registry = RenderRegistry::of(engine_);
    static const Environment kDefaultEnv;
    static const SunLight kDefaultSun;
    const Environment* envp = registry.environments.first();
    const Environment& env = envp ? *envp : kDefaultEnv;
    const SunLight* sunp = registry.suns.first();
    const SunLight& sun = sunp ? *sunp : kDefaultSun;
    const glm::vec3 sunDir = sunp ? glm::normalize(sunp->transform().forward())
                                  : glm::normalize(glm::vec3(-0.4f, -0.8f, 0.45f));
    const glm::vec3 toSun = -sunDir;
    const glm::vec3 sunColor = glm::vec3(sun.color) * sun.intensity;

    // A shape under a pixel across shows nothing in a small picture, and its draw costs the
    // software rasteriser as much as a big one's. Flat (orthographic) views keep everything.
    const bool perspective = cv.projection[3][3] == 0.f;
    // (A picture for the HUD is drawn upside down: its projection's y scale is negative.)
    gather(cv, viewProj, std::abs(cv.projection[1][1]) * 0.5f * float(pixels.y), whole || !perspective ? 0.f : 1.f);

    // Shadows cover a square around the part of the world in front of the camera; its centre
    // snaps to whole shadow-map texels so edges do not crawl as the camera moves.
    const bool shadows = whole && sun.shadows && shadowFbo_ != 0;
    glm::mat4 lightViewProj(1.f);
    if (shadows) {
        const glm::vec3 focus = cv.eye + cv.forward * (kShadowRadius * 0.6f);
        const glm::vec3 up = std::abs(sunDir.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
        glm::mat4 lightView = glm::lookAt(glm::vec3(0.f), sunDir, up);
        glm::vec3 c = glm::vec3(lightView * glm::vec4(focus, 1.f));
        const float texel = kShadowTexel;
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        const float depthRange = 250.f;
        const glm::mat4 proj = glm::ortho(c.x - kShadowRadius, c.x + kShadowRadius, c.y - kShadowRadius,
                                          c.y + kShadowRadius, -c.z - depthRange, -c.z + depthRange);
        lightViewProj = proj * lightView;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        drawShadows(lightView, proj);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, pixels.x, pixels.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(cv.clearColor.r, cv.clearColor.g, cv.clearColor.b, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Scene.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // planes show both faces; closed opaque shapes cull per draw
    // From the light's clip space to the map's 0..1 texel coordinates and depth.
    const glm::mat4 toMap = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
    // A flat view's far plane lies under the ground it looks down on: only a perspective one
    // draws its fog in to it.
    const Environment::Fog f = env.fogWithin(perspective ? cv.farClip : env.fogEnd);
    const glm::vec2 fog = f.end > f.start ? glm::vec2(f.start, 1.f / (f.end - f.start)) : glm::vec2(0.f);
    for (LitProgram& l : lit_) {
        l.known = false;
        glUseProgram(l.program);
        set(l.program, "uViewProj", viewProj);
        set(l.program, "uLightViewProj", toMap * lightViewProj);
        set(l.program, "uToSun", toSun);
        set(l.program, "uSunColor", sunColor);
        set(l.program, "uAmbient", glm::vec3(sun.ambient));
        set(l.program, "uSkyTop", glm::vec3(env.skyTop));
        set(l.program, "uEye", cv.eye);
        set(l.program, "uFogColor", glm::vec3(env.fogColor));
        set(l.program, "uFog", fog);
        set(l.program, "uTexel", 1.f / float(kShadowMapSize));
        set(l.program, "uTex", 0);
        set(l.program, "uShadow", 1);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    glVertexAttrib4f(3, 1.f, 1.f, 1.f, 1.f);  // the colour of shapes drawn on their own is uColor

    GLuint boundTex = ~0u, boundVao = 0;
    LitProgram* bound = nullptr;
    // See-through shapes show their far faces through the near ones.
    std::optional<FaceCulling> culling(std::in_place);
    const bool viewMirrors = mirrors(cv.view, cv.projection);
    auto draw = [&](const Item& it) {
        if (culling) culling->set(it.closed, it.mirrored != viewMirrors);
        const GLuint tex = it.texture;
        LitProgram& l = lit_[(tex ? kTextured : 0) | (shadows && it.inShadowBox ? kShadowed : 0)];
        if (&l != bound) {
            glUseProgram(l.program);
            bound = &l;
        }
        if (!l.known || it.model != l.lastModel) {
            glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(it.model));
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it.model)));
            glUniformMatrix3fv(l.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
            l.lastModel = it.model;
        }
        if (!l.known || it.color != l.lastColor) {
            glUniform4fv(l.color, 1, glm::value_ptr(it.color));
            l.lastColor = it.color;
        }
        if (tex && (!l.known || it.uv != l.lastUv)) {
            glUniform4fv(l.uv, 1, glm::value_ptr(it.uv));
            l.lastUv = it.uv;
        }
        l.known = true;
        if (tex) {
            if (tex != boundTex) {
                glBindTexture(GL_TEXTURE_2D, tex);
                boundTex = tex;
            }
        }
        if (it.mesh->vao != boundVao) {
            glBindVertexArray(it.mesh->vao);
            boundVao = it.mesh->vao;
        }
        glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
        backlog_.drew();
        stats_.drawn += it.shapes;
        ++stats_.drawCalls;
    };
    for (const Item* it : opaque_) draw(*it);

    culling.reset();

    // Sky, after the opaque shapes: only the pixels they left empty are shaded.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    set(skyProgram_, "uInvViewProj", glm::inverse(viewProj));
    set(skyProgram_, "uEye", cv.eye);
    set(skyProgram_, "uSkyTop", glm::vec3(env.skyTop));
    set(skyProgram_, "uSkyBottom", glm::vec3(env.skyBottom));
    set(skyProgram_, "uFogColor", glm::vec3(env.fogColor));
    set(skyProgram_, "uToSun", toSun);
    set(skyProgram_, "uSunColor", sunColor);
    glBindVertexArray(emptyVao_);
    boundVao = emptyVao_;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);

    if (!clear_.empty()) {
        bound = nullptr;
        gl::blendOverKeepingAlpha();
        for (const Item* it : clear_) draw(*it);
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    stats_.drawn += effects_.draw(cv, {toSun, sunColor, glm::vec3(env.skyTop), glm::vec3(env.fogColor),
                                       glm::vec2(f.start, f.end)});
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

} // namespace cl
