/*
 * Finds shapes that have stopped changing and bakes them into shared world-space meshes. Each
 * update compares the offered shapes with the tracks kept from the frame before, collects the keys
 * of batches that gained or lost a shape, and rebuilds just those. Tracks hold each shape's state,
 * the member lists hold who belongs to a key, and a rebuild brings the two back into agreement.
 */
#include "frontend/StaticBatches.h"

#include <cmath>
#include <set>

namespace cl {

// The mesh is compared by address, so vertices edited in place go unnoticed and the batch keeps
// the old ones.
bool StaticBatches::same(const Shape& a, const Shape& b) {
    return a.mesh == b.mesh && a.model == b.model && a.color == b.color && a.texture == b.texture && a.uv == b.uv &&
           a.castShadows == b.castShadows;
}

StaticBatches::Key StaticBatches::keyOf(const Shape& s) {
    // Floor, not a plain cast: x = -1 gives cell -1, where truncation would put it in cell 0 with
    // x = 1.
    return {s.texture, s.castShadows, int(std::floor(s.model[3].x / kCell)), int(std::floor(s.model[3].z / kCell))};
}

void StaticBatches::update(const std::vector<Shape>& shapes) {
    ++frame_;
    std::set<Key> dirty;
    for (const Shape& s : shapes) {
        auto [it, fresh] = tracks_.try_emplace(s.id);
        Track& t = it->second;
        t.seenFrame = frame_;
        if (fresh || !same(t.last, s)) {
            // The track still holds the key it joined under; the rebuild this triggers removes the
            // id, so joining again later cannot list it twice.
            if (t.inBatch) dirty.insert(t.key);
            t.inBatch = false;
            t.last = s;
            t.stillFrames = 0;
            continue;
        }
        if (t.inBatch || !s.mesh || s.color.a < 1.f) continue;
        // A shape first seen in frame 1 joins in frame 31, after 30 unchanged comparisons.
        if (++t.stillFrames < kStillFrames) continue;
        t.inBatch = true;
        t.key = keyOf(s);
        members_[t.key].push_back(s.id);
        dirty.insert(t.key);
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seenFrame == frame_) {
            ++it;
            continue;
        }
        if (it->second.inBatch) dirty.insert(it->second.key);
        it = tracks_.erase(it);
    }
    // Runs after the sweep above, because the rebuild recognises vanished shapes by their missing
    // tracks.
    for (const Key& k : dirty) rebuild(k);
    merged_.assign(shapes.size(), 0);
    for (std::size_t i = 0; i < shapes.size(); ++i) merged_[i] = tracks_.at(shapes[i].id).inBatch ? 1 : 0;
}

void StaticBatches::rebuild(const Key& k) {
    std::vector<const void*>& ids = members_[k];
    std::erase_if(ids, [&](const void* id) {
        const auto t = tracks_.find(id);
        return t == tracks_.end() || !t->second.inBatch || t->second.key != k;
    });
    if (ids.empty()) {
        members_.erase(k);
        if (batches_.erase(k)) ++versions_;
        return;
    }
    Batch& b = batches_[k];
    b.texture = std::get<0>(k);
    b.castShadows = std::get<1>(k);
    b.vertices.clear();
    b.indices.clear();
    b.shapes = int(ids.size());
    b.version = ++versions_;
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const void* id : ids) {
        const Shape& s = tracks_.at(id).last;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(s.model)));
        const auto base = std::uint32_t(b.vertices.size());
        for (const MeshVertex& v : s.mesh->vertices) {
            const glm::vec3 p = glm::vec3(s.model * glm::vec4(v.position, 1.f));
            // The lit shader flips v and then applies repeats and offset; with both baked in, the
            // batch is drawn with repeats 1 and offset 0 and lands on the same texels.
            const glm::vec2 uv{v.uv.x * s.uv.x + s.uv.z, 1.f - ((1.f - v.uv.y) * s.uv.y + s.uv.w)};
            b.vertices.push_back({p, glm::normalize(normalMat * v.normal), uv, s.color});
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Batches are drawn with faces turned away skipped: a mirrored shape turns its triangles
        // back round, and an open one (a plane) gets its back face as triangles of its own.
        const bool mirrored = glm::determinant(glm::mat3(s.model)) < 0.f;
        const auto& ix = s.mesh->indices;
        for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
            const std::uint32_t i0 = base + ix[t], i1 = base + ix[t + 1], i2 = base + ix[t + 2];
            if (!s.mesh->closed || !mirrored) b.indices.insert(b.indices.end(), {i0, i1, i2});
            if (!s.mesh->closed || mirrored) b.indices.insert(b.indices.end(), {i0, i2, i1});
        }
    }
    b.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, so the sphere encloses every vertex: a 6 by 8 by 0 box gives 5.
    b.radius = glm::length(hi - lo) * 0.5f;
}

void StaticBatches::releaseGeometry() {
    for (auto& [key, b] : batches_) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<Vertex>().swap(b.vertices);
        std::vector<std::uint32_t>().swap(b.indices);
    }
}

} // namespace cl
