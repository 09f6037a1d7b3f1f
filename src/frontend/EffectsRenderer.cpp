/*
 * Builds two shader programs, one shared grid mesh and one per-instance buffer in init(), then on
 * each draw() bends the grid into every enabled water sheet and expands the visible particles into
 * quads. init() must have succeeded, with the GL context current, before draw() is called, since
 * draw() does not check the program names. Water goes first and writes depth; the particles of all
 * systems follow in one sorted batch that only tests depth. On return blending is off and no
 * program or vertex array is bound, but depth testing stays on and culling stays off.
 */
#include "frontend/EffectsRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/GlProgram.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WaterSurface.h"

namespace cl {

namespace {

// Gives 65 * 65 = 4225 vertices and 64 * 64 * 6 = 24576 indices. On a sheet 640 units wide the
// vertices are 10 apart, so shorter waves show only in the shading.
constexpr int kGrid = 64;  // quads along each side of a water sheet

// Three travelling waves; the fragment shader uses the same sum for a per-pixel normal, so a
// large sea still ripples between its vertices.
const char* kWaves = R"(
uniform float uTime;
uniform vec3 uWave;  // height, length, speed
vec3 waves(vec2 p) {
    float k = 6.2831853 / max(uWave.y, 0.1);
    vec2 d[3] = vec2[3](vec2(0.8, 0.6), vec2(-0.45, 0.9), vec2(0.95, -0.3));
    float a[3] = float[3](0.55, 0.3, 0.15);
    float s[3] = float[3](1.0, 1.7, 2.9);
    float h = 0.0;
    vec2 g = vec2(0.0);
    for (int i = 0; i < 3; ++i) {
        float kk = k * s[i];
        float ph = dot(d[i], p) * kk - uTime * uWave.z * kk;
        h += a[i] * sin(ph);
        g += a[i] * kk * cos(ph) * d[i];
    }
    return vec3(h, g) * uWave.x;  // height, then its slope along x and z
}
)";

// The waves are taken at world x and z, after the model matrix, so neighbouring sheets with equal
// wave settings share one continuous pattern. The amplitudes 0.55, 0.3 and 0.15 add up to 1, so
// uWave.x is the most a vertex can rise or sink.
const std::string kWaterVs = std::string(R"(#version 330 core
layout(location = 0) in vec2 aGrid;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
)") + kWaves + R"(
void main() {
    vec4 w = uModel * vec4(aGrid.x, 0.0, aGrid.y, 1.0);
    w.y += waves(w.xz).x;
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

// The slopes along x and z give the normal (-slopeX, 1, -slopeZ). Fresnel is 0 looking straight at
// the surface, 0.125 where the dot product is 0.5, and 1 at a grazing angle. The body colour is
// fully shallow from a height of 0.125 and fully deep from -0.125. With fog from 60 to 400, a
// distance of 230 gives half fog; a far value not beyond the near one turns fog off and avoids
// dividing by zero.
const std::string kWaterFs = std::string(R"(#version 330 core
in vec3 vWorld;
uniform vec4 uDeep;
uniform vec4 uShallow;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyTop;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
)") + kWaves + R"(
void main() {
    vec3 w = waves(vWorld.xz);
    vec3 n = normalize(vec3(-w.y, 1.0, -w.z));
    vec3 toEye = normalize(uEye - vWorld);
    // Looking down one sees into the water; at a glance it mirrors the sky.
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    vec4 body = mix(uDeep, uShallow, clamp(0.5 + 4.0 * w.x, 0.0, 1.0));
    vec3 c = mix(body.rgb * (0.55 + 0.45 * max(dot(n, uToSun), 0.0)), uSkyTop, fresnel * 0.6);
    vec3 h = normalize(uToSun + toEye);
    c += uSunColor * pow(max(dot(n, h), 0.0), 120.0) * 0.8;
    float d = length(uEye - vWorld);
    float f = uFog.y > uFog.x ? clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(c, uFogColor, f), mix(body.a, 1.0, fresnel * 0.5));
}
)";

// There is no corner buffer: vertex ids 0 to 3 give (-1,-1), (1,-1), (-1,1) and (1,1), the order a
// triangle strip needs. The draw call must therefore start at vertex 0 with four vertices. The
// factor 0.5 makes the size a full width, not a radius.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec4 aCentre;  // position, size
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0);
    vCorner = c;
    vColor = aColor;
    vec3 w = aCentre.xyz + (uRight * c.x + uUp * c.y) * (aCentre.w * 0.5);
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// The discard cuts the quad down to a disc. Alpha is full up to r = 0.25, half at 0.625 and zero
// at the rim, while brightness falls from 1.15 to 0.85.
const char* kParticleFs = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    // A soft ball: bright core, faded rim.
    float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r));
    fragColor = vec4(vColor.rgb * (1.15 - 0.3 * r), a);
}
)";

using gl::loc;
using gl::set;

} // namespace

// Names stay 0 until init() creates them, so this also cleans up after an init() that stopped
// halfway. The GL context must still be current.
EffectsRenderer::~EffectsRenderer() {
    if (waterProgram_) glDeleteProgram(waterProgram_);
    if (particleProgram_) glDeleteProgram(particleProgram_);
    GLuint buffers[] = {gridVbo_, gridEbo_, particleVbo_};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    GLuint arrays[] = {gridVao_, particleVao_};
    for (GLuint a : arrays)
        if (a) glDeleteVertexArrays(1, &a);
}

// Call it once: a second call would overwrite the names without freeing the old objects. On
// failure, what was already created is left for the destructor.
bool EffectsRenderer::init(std::string& error) {
    waterProgram_ = gl::linkProgram(kWaterVs.c_str(), kWaterFs.c_str(), "effects shader", error);
    if (!waterProgram_) return false;
    particleProgram_ = gl::linkProgram(kParticleVs, kParticleFs, "effects shader", error);
    if (!particleProgram_) return false;

    // A unit grid centred on the origin; the model matrix scales it to the sheet.
    std::vector<float> verts;
    // Both loops include kGrid because 64 quads need 65 vertices a side. The index arithmetic
    // below relies on this order, row by row with x running fastest.
    for (int z = 0; z <= kGrid; ++z)
        for (int x = 0; x <= kGrid; ++x) verts.insert(verts.end(), {float(x) / kGrid - 0.5f, float(z) / kGrid - 0.5f});
    std::vector<std::uint32_t> idx;
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x) {
            // a and b are neighbours along x, c and d lie one row further. For x = 2, z = 1 they
            // are 67, 68, 132 and 133.
            const std::uint32_t a = std::uint32_t(z * (kGrid + 1) + x), b = a + 1, c = a + kGrid + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    glGenVertexArrays(1, &gridVao_);
    glBindVertexArray(gridVao_);
    glGenBuffers(1, &gridVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, gridVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gridEbo_);
    // The vertex array records this binding, so it must be made while gridVao_ is bound; draw()
    // binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gridCount_ = GLsizei(idx.size());

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Position, size and colour make eight floats, in the order draw() packs them; change both
    // together.
    const auto stride = GLsizei(8 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // The attribute advances once per instance, so all four corners of a quad read the same
    // particle.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    return true;
}

int EffectsRenderer::draw(const CameraView& cv, const Light& light) {
    int drawn = 0;
    const glm::mat4 viewProj = cv.projection * cv.view;
    glEnable(GL_DEPTH_TEST);
    gl::blendOverKeepingAlpha();
    // Both faces are drawn, so a sheet can also be seen from below.
    glDisable(GL_CULL_FACE);

    const std::vector<WaterSurface*> waters = engine_.FindObjectsOfType<WaterSurface>();
    if (!waters.empty()) {
        glUseProgram(waterProgram_);
        set(waterProgram_, "uViewProj", viewProj);
        set(waterProgram_, "uEye", cv.eye);
        set(waterProgram_, "uToSun", light.toSun);
        set(waterProgram_, "uSunColor", light.sunColor);
        set(waterProgram_, "uSkyTop", light.skyTop);
        set(waterProgram_, "uFogColor", light.fogColor);
        set(waterProgram_, "uFog", light.fog);
        set(waterProgram_, "uTime", engine_.time().time());
        // Although blended, water writes depth, so particles behind a sheet fail the depth test
        // later.
        glDepthMask(GL_TRUE);
        glBindVertexArray(gridVao_);
        for (const WaterSurface* w : waters) {
            if (!w->enabled()) continue;
            const Transform& t = w->transform();
            // Only the sheet's own size scales the grid, not the transform's scale. With size 200
            // by 100, the grid corner (0.5, 0.5) lies at (100, 50) before rotation.
            const glm::mat4 model = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation()) *
                                    glm::scale(glm::mat4(1.f), glm::vec3(w->size.x, 1.f, w->size.z));
            set(waterProgram_, "uModel", model);
            set(waterProgram_, "uDeep", w->deepColor);
            set(waterProgram_, "uShallow", w->shallowColor);
            set(waterProgram_, "uWave", glm::vec3(w->waveHeight, w->waveLength, w->waveSpeed));
            glDrawElements(GL_TRIANGLES, gridCount_, GL_UNSIGNED_INT, nullptr);
            ++drawn;
        }
    }

    // Every live particle of every system, far to near.
    std::vector<std::pair<float, std::array<float, 8>>> sorted;
    for (const ParticleSystem* ps : engine_.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->enabled()) continue;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const glm::vec4 c = ps->colorOf(p);
            if (c.a <= 0.f) continue;
            // The squared distance sorts the same as the distance and saves a square root.
            sorted.push_back({glm::dot(p.position - cv.eye, p.position - cv.eye),
                              {p.position.x, p.position.y, p.position.z, ps->sizeOf(p), c.r, c.g, c.b, c.a}});
        }
    }
    if (!sorted.empty()) {
        // Blending needs the farthest first; equal distances keep the order they were collected
        // in.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        instances_.clear();
        for (const auto& [d, v] : sorted) instances_.insert(instances_.end(), v.begin(), v.end());
        glUseProgram(particleProgram_);
        set(particleProgram_, "uViewProj", viewProj);
        // The first two columns of the inverse view are the camera's right and up in world space,
        // which turn the quads towards it.
        const glm::mat4 inv = glm::inverse(cv.view);
        set(particleProgram_, "uRight", glm::vec3(inv[0]));
        set(particleProgram_, "uUp", glm::vec3(inv[1]));
        // Particles must not write depth, or the soft rim of one could hide another drawn after
        // it.
        glDepthMask(GL_FALSE);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(sorted.size()));
        // Must be restored: with depth writes off, a later glClear would leave the depth buffer as
        // it was.
        glDepthMask(GL_TRUE);
        drawn += int(sorted.size());
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    return drawn;
}

} // namespace cl
