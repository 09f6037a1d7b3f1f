/*
 * Follows shapes through StaticBatches: the full list is passed to update each frame, shapes that
 * stay unchanged long enough are merged into shared batches, and a changed one drops out in the
 * same update. Merged state is asked for by position in the list last passed, whereas a shape's
 * history follows its id. The tests therefore keep each id stable while they edit the list. The
 * later tests compare the merged vertices and triangles with what the shape would give when drawn
 * alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/StaticBatches.h"

namespace cl {
namespace {

const MeshData& box() {
    // Static because the shapes keep a pointer to the mesh, which has to outlive them and stay the
    // same from frame to frame.
    static const MeshData m = makeBox();
    return m;
}

// The id is just an address that tells shapes apart; the tests pass addresses of local ints whose
// values play no part.
StaticBatches::Shape shapeAt(const void* id, glm::vec3 at, std::uint32_t texture = 0) {
    StaticBatches::Shape s;
    s.id = id;
    s.mesh = &box();
    s.model = glm::translate(glm::mat4(1.f), at);
    s.texture = texture;
    return s;
}

void still(StaticBatches& b, const std::vector<StaticBatches::Shape>& shapes, int frames) {
    for (int i = 0; i < frames; ++i) b.update(shapes);
}

// Summing over the batches makes the count independent of how shapes are split, so a shape merged
// twice or left behind shows up as extra vertices.
int vertexCount(const StaticBatches& b) {
    int n = 0;
    for (const auto& [k, batch] : b.batches()) n += int(batch.vertices.size());
    return n;
}

TEST(StaticBatches, AShapeJoinsWhenStillAndLeavesAtOnceWhenItChanges) {
    struct Case {
        const char* name;
        // The change edits the list in place, so it can alter the first shape or erase it.
        std::function<void(std::vector<StaticBatches::Shape>&)> change;  // to the first of two shapes
        bool firstMerged;                                                // right after the change
        int vertices;                                                    // left in batches
    };
    const int boxVertices = int(box().vertices.size());
    const Case cases[] = {
        {"nothing changes", [](auto&) {}, true, 2 * boxVertices},
        {"moves a millimetre", [](auto& s) { s[0].model[3].x += 0.001f; }, false, boxVertices},
        {"turns", [](auto& s) { s[0].model = glm::rotate(s[0].model, 0.1f, glm::vec3(0, 1, 0)); }, false, boxVertices},
        {"changes colour", [](auto& s) { s[0].color.g = 0.5f; }, false, boxVertices},
        {"becomes see-through", [](auto& s) { s[0].color.a = 0.5f; }, false, boxVertices},
        {"changes texture", [](auto& s) { s[0].texture = 7; }, false, boxVertices},
        {"scrolls its texture", [](auto& s) { s[0].uv.w += 0.25f; }, false, boxVertices},
        {"stops casting shadows", [](auto& s) { s[0].castShadows = false; }, false, boxVertices},
        {"goes away", [](auto& s) { s.erase(s.begin()); }, false, boxVertices},
    };
    int a = 0, b = 0;
    for (const Case& c : cases) {
        StaticBatches batches;
        std::vector<StaticBatches::Shape> shapes{shapeAt(&a, {1, 0, 1}), shapeAt(&b, {3, 0, 1})};
        // One update short of the limit must not merge yet. Two more bring the total to
        // kStillFrames + 1, by which time both shapes must have joined.
        still(batches, shapes, StaticBatches::kStillFrames - 1);
        EXPECT_FALSE(batches.merged(0)) << c.name << ": joined before it had stood still long enough";
        still(batches, shapes, 2);
        ASSERT_TRUE(batches.merged(0) && batches.merged(1)) << c.name;
        ASSERT_EQ(batches.batches().size(), 1u) << c.name;
        EXPECT_EQ(batches.batches().begin()->second.shapes, 2) << c.name;

        c.change(shapes);
        batches.update(shapes);
        // After "goes away" a single shape is left, and index 0 would then mean the other one.
        if (shapes.size() == 2) {
            EXPECT_EQ(batches.merged(0), c.firstMerged) << c.name;
        }
        // The last index is the untouched shape in both situations: 1 of two, or 0 once the first
        // has been erased.
        EXPECT_TRUE(batches.merged(shapes.size() - 1)) << c.name << ": the other shape stays merged";
        EXPECT_EQ(vertexCount(batches), c.vertices) << c.name << ": a changed shape must not be drawn twice";

        // Still again, it comes back (unless it is see-through or gone).
        still(batches, shapes, StaticBatches::kStillFrames + 1);
        // A recoloured or retextured shape merges again with its new look, possibly into a
        // different batch, and the total returns to two boxes.
        const bool back = shapes.size() == 2 && shapes[0].color.a >= 1.f;
        EXPECT_EQ(vertexCount(batches), back ? 2 * boxVertices : boxVertices) << c.name;
    }
}

TEST(StaticBatches, ShapesWithoutAMeshOrSeeThroughNeverMerge) {
    int a = 0, b = 0;
    std::vector<StaticBatches::Shape> shapes{shapeAt(&a, {0, 0, 0}), shapeAt(&b, {2, 0, 0})};
    shapes[0].mesh = nullptr;
    shapes[1].color.a = 0.99f;
    StaticBatches batches;
    // Three times the waiting period rules out a shape that merely joins late.
    still(batches, shapes, 3 * StaticBatches::kStillFrames);
    EXPECT_FALSE(batches.merged(0));
    EXPECT_FALSE(batches.merged(1));
    EXPECT_TRUE(batches.batches().empty());
}

TEST(StaticBatches, BatchesSplitByTextureShadowsAndPatchOfGround) {
    int ids[5] = {};
    std::vector<StaticBatches::Shape> shapes{
        shapeAt(&ids[0], {1, 0, 1}, 3),
        shapeAt(&ids[1], {5, 0, 9}, 3),                          // same patch, same texture
        shapeAt(&ids[2], {2, 0, 2}, 4),                          // another texture
        shapeAt(&ids[3], {1 + StaticBatches::kCell, 0, 1}, 3),   // the next patch
        shapeAt(&ids[4], {3, 0, 3}, 3),
    };
    shapes[4].castShadows = false;
    StaticBatches batches;
    still(batches, shapes, StaticBatches::kStillFrames + 1);
    // Shapes 0 and 1 share a batch; the other texture, the next patch and the shadowless shape
    // take one each, making four.
    ASSERT_EQ(batches.batches().size(), 4u);
    int total = 0;
    for (const auto& [k, b] : batches.batches()) {
        total += b.shapes;
        for (const StaticBatches::Vertex& v : b.vertices) {
            // Bounds that were too small would let a batch be culled while part of it is still in
            // view.
            EXPECT_LE(glm::distance(v.position, b.centre), b.radius + 1e-4f) << "a vertex outside its batch's bounds";
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-5f);
        }
    }
    // All five shapes are counted once, so the split neither drops nor repeats one.
    EXPECT_EQ(total, 5);
}

TEST(StaticBatches, MergedVerticesLandWhereTheShapeAloneWouldBeDrawn) {
    int a = 0;
    StaticBatches::Shape s = shapeAt(&a, {10, 2, -4}, 5);
    // A turn combined with unequal scaling makes mistakes in the order of transforms, or in the
    // normals, visible.
    s.model = glm::scale(glm::rotate(s.model, 0.7f, glm::vec3(0, 1, 0)), glm::vec3(2, 3, 0.5f));
    s.color = {0.2f, 0.4f, 0.6f, 1.f};
    s.uv = {3.f, 2.f, 0.25f, 0.5f};
    StaticBatches batches;
    still(batches, {s}, StaticBatches::kStillFrames + 1);
    ASSERT_EQ(batches.batches().size(), 1u);
    const StaticBatches::Batch& b = batches.batches().begin()->second;
    ASSERT_EQ(b.vertices.size(), box().vertices.size());
    // The mesh's own indices can be expected unchanged because this is the first shape in its
    // batch and its scale is not mirrored.
    ASSERT_EQ(b.indices, box().indices);
    // Under unequal scaling the model matrix would tilt normals off their surface; the inverse
    // transpose keeps them perpendicular.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(s.model)));
    for (std::size_t i = 0; i < b.vertices.size(); ++i) {
        const MeshVertex& v = box().vertices[i];
        const StaticBatches::Vertex& m = b.vertices[i];
        const glm::vec3 p = glm::vec3(s.model * glm::vec4(v.position, 1.f));
        EXPECT_NEAR(glm::distance(m.position, p), 0.f, 1e-5f);
        EXPECT_NEAR(glm::dot(m.normal, glm::normalize(normalMat * v.normal)), 1.f, 1e-5f);
        EXPECT_EQ(m.color, s.color);
        // The lit shader's look-up, alone (repeats and offset) and merged (1 and 0).
        const glm::vec2 alone = glm::vec2(v.uv.x, 1.f - v.uv.y) * glm::vec2(s.uv) + glm::vec2(s.uv.z, s.uv.w);
        // The repeats and offset are baked into the merged coordinates. A mesh uv of (1, 0) looks
        // up (1 * 3 + 0.25, 1 * 2 + 0.5) = (3.25, 2.5) alone, so the merged vertex has to hold
        // (3.25, -1.5) for the same flip to give 2.5.
        const glm::vec2 merged = glm::vec2(m.uv.x, 1.f - m.uv.y);
        EXPECT_NEAR(glm::distance(alone, merged), 0.f, 1e-5f) << "vertex " << i;
    }
}

// Batches are drawn with faces turned away skipped: a plane keeps its underside as triangles of
// its own, and a mirrored shape is turned back round so it still faces out.
TEST(StaticBatches, TrianglesFaceOutInWorldSpacePlanesBothWays) {
    static const MeshData plane = makePlane();
    struct Case {
        const char* name;
        const MeshData* mesh;
        glm::vec3 scale;
        int frontFaces, backFaces;  // seen from above (+y), triangles facing up and down
    };
    // A scale with one negative factor, such as -2 * 1 * 3 = -6, mirrors the shape and reverses
    // its winding. The mirrored rows expect the same counts as the plain ones.
    const Case cases[] = {
        {"box", &box(), {2, 1, 3}, 2, 2},
        {"mirrored box", &box(), {-2, 1, 3}, 2, 2},
        {"plane", &plane, {4, 1, 4}, 2, 2},
        {"mirrored plane", &plane, {4, 1, -4}, 2, 2},
    };
    for (const Case& c : cases) {
        int a = 0;
        StaticBatches::Shape s = shapeAt(&a, {3, 1, 5});
        s.mesh = c.mesh;
        s.model = glm::scale(s.model, c.scale);
        StaticBatches batches;
        still(batches, {s}, StaticBatches::kStillFrames + 1);
        ASSERT_EQ(batches.batches().size(), 1u) << c.name;
        const StaticBatches::Batch& b = batches.batches().begin()->second;
        const glm::vec3 centre(3, 1, 5);
        int up = 0, down = 0;
        for (std::size_t t = 0; t + 2 < b.indices.size(); t += 3) {
            const glm::vec3 p0 = b.vertices[b.indices[t]].position, p1 = b.vertices[b.indices[t + 1]].position,
                            p2 = b.vertices[b.indices[t + 2]].position;
            const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
            // A plane's triangles pass through its centre, so the outward product would be 0
            // there; the facing counts below cover it instead.
            if (c.mesh->closed) {
                EXPECT_GT(glm::dot(n, (p0 + p1 + p2) / 3.f - centre), 0.f) << c.name << " triangle " << t / 3;
            }
            // A box's side faces have no vertical part and count as neither, leaving two triangles
            // for the top and two for the bottom.
            if (n.y > 1e-6f) ++up;
            if (n.y < -1e-6f) ++down;
        }
        EXPECT_EQ(up, c.frontFaces) << c.name;
        EXPECT_EQ(down, c.backFaces) << c.name;
    }
}

} // namespace
} // namespace cl
