/*
 * Checks the generated meshes as plain data, without drawing them. The shape test measures bounds,
 * normals and index ranges, and the winding test recomputes each triangle's facing from its corner
 * positions. Both run one table of shapes through the same checks, so a new shape needs a row in
 * each. The last test covers the aspect value that capsules are built from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frontend/MeshBuilder.h"

namespace cl {
namespace {

TEST(FrontendMeshBuilder, ShapesAreUnitSizedClosedTrianglesWithUnitNormals) {
    struct Case {
        const char* name;
        std::function<MeshData()> make;
        glm::vec3 extent;
    };
    const Case cases[] = {
        {"box", makeBox, {1, 1, 1}},
        {"plane", makePlane, {1, 0, 1}},
        {"cylinder", [] { return makeCylinder(24); }, {1, 1, 1}},
        {"sphere", [] { return makeSphere(12, 24); }, {1, 1, 1}},
        {"capsule", [] { return makeCapsule(2.5f, 6, 24); }, {1, 2.5f, 1}},
    };
    for (const Case& c : cases) {
        const MeshData m = c.make();
        ASSERT_FALSE(m.indices.empty()) << c.name;
        EXPECT_EQ(m.indices.size() % 3, 0u) << c.name;
        // The bounds start inverted, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << c.name;
            // Normals point away from the centre (no inside-out faces).
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-5f) << c.name;
        }
        // An index past the vertices would make later lookups read out of bounds, so this one
        // stops the test.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << c.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k] - lo[k], c.extent[k], 1e-4f) << c.name << " axis " << k;
            // Opposite bounds cancel when the mesh is centred: -0.5 + 0.5 = 0.
            EXPECT_NEAR(hi[k] + lo[k], 0.f, 1e-4f) << c.name << " centred, axis " << k;
        }
    }
}

// Faces turned away from the eye are skipped: a triangle wound the wrong way would leave a hole.
TEST(FrontendMeshBuilder, TrianglesTurnAnticlockwiseSeenFromOutside) {
    struct Case {
        const char* name;
        MeshData mesh;
        bool closed;
    };
    const Case cases[] = {
        {"box", makeBox(), true},           {"plane", makePlane(), false},
        {"cylinder", makeCylinder(16), true}, {"sphere", makeSphere(8, 16), true},
        {"capsule", makeCapsule(2.5f, 6, 24), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh.closed, c.closed) << c.name;
        int faces = 0;
        // Written as t + 2 < size because size() - 2 would wrap round to a huge number on an empty
        // mesh.
        for (std::size_t t = 0; t + 2 < c.mesh.indices.size(); t += 3) {
            const glm::vec3 a = c.mesh.vertices[c.mesh.indices[t]].position, b = c.mesh.vertices[c.mesh.indices[t + 1]].position,
                            d = c.mesh.vertices[c.mesh.indices[t + 2]].position;
            // The cross product of two edges points towards the viewer who sees the corners run
            // anticlockwise.
            const glm::vec3 n = glm::cross(b - a, d - a);
            if (glm::length(n) < 1e-7f) continue;  // a sphere's pole
            ++faces;
            // Outward: away from the centre, or up for the plane.
            const glm::vec3 out = c.closed ? (a + b + d) / 3.f : glm::vec3(0, 1, 0);
            EXPECT_GT(glm::dot(n, out), 0.f) << c.name << " triangle " << t / 3;
        }
        // Without this count, a mesh made up of nothing but degenerate triangles would pass
        // unchecked.
        EXPECT_GT(faces, 0) << c.name;
    }
}

TEST(FrontendMeshBuilder, CapsuleProportionsAreRoundedAndNeverBelowASphere) {
    EXPECT_FLOAT_EQ(capsuleAspect({0.5f, 2.f, 0.5f}), 4.f);
    // The height is 1.6 times the width and comes back as 1.5, so near-equal capsules can share
    // one mesh.
    EXPECT_FLOAT_EQ(capsuleAspect({1.f, 1.6f, 1.f}), 1.5f);
    EXPECT_FLOAT_EQ(capsuleAspect({1.f, 0.4f, 1.f}), 1.f);
    // NaN is unequal to itself, so comparing the result with itself fails exactly when the zero
    // width produced NaN.
    EXPECT_FLOAT_EQ(capsuleAspect({0.f, 1.f, 0.f}), capsuleAspect({0.f, 1.f, 0.f}));  // no NaN
}

} // namespace
} // namespace cl
