/*
 * Generates the vertices and triangles of the basic shapes. Flat faces come from quad and disc,
 * round ones from lathe, which turns a profile of rings about the y axis. These helpers append to
 * one mesh, offsetting their indices by the vertices already there, and take no care over winding.
 * Each shape therefore ends with facingOut, which orders the triangles by the normals and sets the
 * closed flag.
 */
#include "frontend/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {
constexpr float kPi = 3.14159265358979f;

// c is the centre, and u and v reach from it to the edges, so they are half the side lengths. Each
// call adds its own four vertices; faces of a box share none, which keeps their normals flat and
// edges sharp.
void quad(MeshData& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({c - u - v, n, {0.f, 0.f}});
    m.vertices.push_back({c + u - v, n, {1.f, 0.f}});
    m.vertices.push_back({c + u + v, n, {1.f, 1.f}});
    m.vertices.push_back({c - u + v, n, {0.f, 1.f}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A surface of revolution about y: rows of (radius, y, normal in the r-y plane, v).
struct Ring {
    float r, y, nr, ny, v;
};
// Each ring gets segments + 1 vertices: the first and last share a position but carry u = 0 and u
// = 1, without which the last column would run the texture backwards. Three segments and two rings
// make 8 vertices and 18 indices. Rings next to each other in the list are joined, so their order
// is the order along the profile.
void lathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const auto base = std::uint32_t(m.vertices.size());
    for (const Ring& ring : rings)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.f * kPi * float(s) / float(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            m.vertices.push_back({{ring.r * ca, ring.y, ring.r * sa},
                                  glm::normalize(glm::vec3(ring.nr * ca, ring.ny, ring.nr * sa)),
                                  {float(s) / float(segments), ring.v}});
        }
    const auto row = std::uint32_t(segments + 1);
    for (std::uint32_t k = 0; k + 1 < rings.size(); ++k)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = base + k * row + s, b = a + row;
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
        }
}

// The rim repeats positions of the cylinder wall with a normal along y, so light breaks sharply at
// the edge. ny is 1 for a top and -1 for a bottom.
void disc(MeshData& m, float y, float ny, int segments) {
    const auto centre = std::uint32_t(m.vertices.size());
    m.vertices.push_back({{0.f, y, 0.f}, {0.f, ny, 0.f}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * kPi * float(s) / float(segments);
        m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)},
                              {0.f, ny, 0.f},
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s)
        for (std::uint32_t i : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(i);
}

// Each triangle anticlockwise seen from where its vertices' normals point.
MeshData& facingOut(MeshData& m, bool closed) {
    // Swaps the last two corners where the geometric normal opposes the vertex normals. The top of
    // the box arrives with the cross product (0, -1, 0) against normals of (0, 1, 0), so it is
    // turned. The normals must be right before this runs, since they decide.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.f) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    m.closed = closed;
    return m;
}

// Rings of a half sphere of radius r centred at height cy; `up` picks the upper half.
void hemisphere(std::vector<Ring>& out, float r, float cy, bool up, int rings, float v0, float v1) {
    // Both halves run from low to high, -90 to 0 degrees or 0 to 90, so a lower half followed by
    // an upper one forms a single rising profile. The normal is the direction from the centre, and
    // v goes evenly from v0 to v1.
    for (int k = 0; k <= rings; ++k) {
        const float t = float(k) / float(rings);
        const float elev = up ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        const float ce = std::cos(elev), se = std::sin(elev);
        out.push_back({r * ce, cy + r * se, ce, se, v0 + (v1 - v0) * t});
    }
}
} // namespace

MeshData makeBox() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    quad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    quad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    quad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return facingOut(m, true);
}

MeshData makePlane() {
    MeshData m;
    quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    return facingOut(m, false);
}

MeshData makeCylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    lathe(m, {{0.5f, -0.5f, 1.f, 0.f, 0.f}, {0.5f, 0.5f, 1.f, 0.f, 1.f}}, segments);
    disc(m, 0.5f, 1.f, segments);
    disc(m, -0.5f, -1.f, segments);
    return facingOut(m, true);
}

MeshData makeSphere(int rings, int segments) {
    // Two rings give pole, equator, pole; with one there would be just the two poles and no
    // volume.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    std::vector<Ring> rs;
    for (int k = 0; k <= rings; ++k) {
        const float elev = -kPi * 0.5f + kPi * float(k) / float(rings);
        rs.push_back({0.5f * std::cos(elev), 0.5f * std::sin(elev), std::cos(elev), std::sin(elev),
                      float(k) / float(rings)});
    }
    MeshData m;
    lathe(m, rs, segments);
    return facingOut(m, true);
}

MeshData makeCapsule(float height, int rings, int segments) {
    height = std::max(height, 1.f);
    rings = std::max(rings, 1);
    segments = std::max(segments, 3);
    // Half the length of the straight part, and the height of each cap's centre: a height of 2
    // gives 0.5. At height 1 it is 0, and the two equator rings coincide in a band of no area.
    const float r = 0.5f, half = height * 0.5f - r;
    std::vector<Ring> rs;
    hemisphere(rs, r, -half, false, rings, 0.f, 0.25f);
    std::vector<Ring> top;
    hemisphere(top, r, half, true, rings, 0.75f, 1.f);
    rs.insert(rs.end(), top.begin(), top.end());  // the straight part joins the two halves
    MeshData m;
    lathe(m, rs, segments);
    return facingOut(m, true);
}

// For a size of (0.5, 1.3, 0.4) the diameter is 0.5, the ratio 2.6 and the result 2.5. The small
// floor on the diameter prevents division by zero, and the last line keeps flat shapes at 1, the
// least makeCapsule builds.
float capsuleAspect(const glm::vec3& size) {
    const float d = std::max(std::max(size.x, size.z), 1e-4f);
    const float a = std::round((size.y / d) / kCapsuleAspectStep) * kCapsuleAspectStep;
    return std::max(a, 1.f);
}

} // namespace cl
