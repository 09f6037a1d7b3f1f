#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/MeshBuilder.h"

namespace cl {

// Shapes that have stood still for a while are merged, per texture and patch of ground, into
// one mesh in world space each, so a town of a thousand boxes is a few dozen draw calls. A shape
// that moves, changes colour or goes away leaves its batch at once (the batch is rebuilt without
// it) and is drawn on its own until it has stood still again.
//
// Window-free: the renderer offers every shape each frame and uploads the batches that changed.
// A batch's triangles all turn anticlockwise seen from outside (planes both ways), so it is drawn
// with the faces turned away skipped.
class StaticBatches {
public:
    // One shape as the renderer would draw it on its own.
    struct Shape {
        const void* id = nullptr;        // the same for the same shape every frame
        const MeshData* mesh = nullptr;  // null: never merged (it needs its own level of detail)
        glm::mat4 model{1.f};
        glm::vec4 color{1.f};            // alpha below 1 is never merged (drawn in blend order)
        std::uint32_t texture = 0;
        glm::vec4 uv{1.f, 1.f, 0.f, 0.f};  // repeats (xy) and offset (zw), as the lit shader takes them
        bool castShadows = true;
    };
    struct Vertex {
        glm::vec3 position;  // world
        glm::vec3 normal;    // world, unit length
        glm::vec2 uv;        // drawn with repeats 1 and offset 0
        glm::vec4 color;
    };
    struct Batch {
        std::uint32_t texture = 0;
        bool castShadows = true;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        glm::vec3 centre{0.f};
        float radius = 0.f;
        int shapes = 0;
        std::uint64_t version = 0;  // grows whenever the contents change: upload again
    };

    static constexpr int kStillFrames = 30;  // frames unchanged before a shape joins a batch
    // Metres of ground per batch: the software rasteriser pays ~9 µs a draw, so fewer, larger
    // batches (with a few more triangles outside the view) make the cheaper frame.
    static constexpr float kCell = 128.f;

    // The frame's shapes, in a stable order; afterwards merged(i) says whether shape i is drawn
    // by a batch (and must not be drawn on its own).
    void update(const std::vector<Shape>& shapes);
    bool merged(std::size_t i) const { return merged_[i] != 0; }
    // Grows whenever any batch changes, appears or goes.
    std::uint64_t version() const { return versions_; }
    // The batches, in a stable order; empty ones are dropped.
    const std::map<std::tuple<std::uint32_t, bool, int, int>, Batch>& batches() const { return batches_; }
    // Once uploaded, the batches' vertices and indices can go: a batch that changes is made
    // anew from its shapes (its version grows), so only the driver's copy is ever drawn.
    void releaseGeometry();

private:
    using Key = std::tuple<std::uint32_t, bool, int, int>;  // texture, casts shadows, cell x, cell z
    struct Track {
        Shape last;
        int stillFrames = 0;
        bool inBatch = false;
        Key key{};
        std::uint64_t seenFrame = 0;
    };
    static bool same(const Shape& a, const Shape& b);
    static Key keyOf(const Shape& s);
    void rebuild(const Key& k);

    std::unordered_map<const void*, Track> tracks_;
    std::map<Key, Batch> batches_;
    std::map<Key, std::vector<const void*>> members_;  // in the order they joined
    std::vector<char> merged_;
    std::uint64_t frame_ = 0, versions_ = 0;
};

} // namespace cl
