/*
 * Turns the enabled road pieces into a graph of nodes and edges and answers path queries over it.
 * Road changes just set a dirty flag, and findPath and nodeCount bake before they read, so a batch
 * of changes costs one rebuild. Routes are cached as node indices, which hold good until the next
 * bake.
 */
#include "platform/nav/NavGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>

#include "platform/core/Engine.h"
#include "platform/nav/NavRoad.h"

namespace cl {

NavGraph& NavGraph::of(Engine& e) {
    if (NavGraph* g = e.service<NavGraph>()) return *g;
    return e.install(std::make_unique<NavGraph>(e));
}

// Erasing first keeps a piece from being listed twice when it is reported twice. The graph stores
// a bare pointer, so a piece must be reported as removed before it is destroyed.
void NavGraph::roadChanged(NavRoad& r, bool added) {
    std::erase(roads_, &r);
    if (added) roads_.push_back(&r);
    dirty_ = true;
}

// Returns the first node within the join distance, not the closest one, so the order of roads_
// affects which points merge. A new node gets its empty edge list at the same time, as nodes_ and
// edges_ share indices.
int NavGraph::nodeAt(const glm::vec3& p) {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (glm::length(nodes_[i] - p) < kJoinDistance) return int(i);
    nodes_.push_back(p);
    edges_.emplace_back();
    return int(nodes_.size() - 1);
}

void NavGraph::bake() {
    if (!dirty_) return;
    dirty_ = false;
    nodes_.clear();
    edges_.clear();
    // Cached routes hold indices into the old nodes_, so they must go with it.
    cache_.clear();
    auto link = [&](int a, int b, float cost) {
        // The ends of a very short piece can merge into one node, which needs no edge to itself.
        if (a != b) edges_[size_t(a)].push_back({b, cost});
    };
    for (NavRoad* r : roads_) {
        const glm::vec3 mid = r->transform().position();
        const glm::vec3 dir = r->transform().forward();
        const float len = std::max(r->length, 0.f);
        // Rounding up keeps the spacing at or below kNodeSpacing: 25 m gives 3 pieces of about
        // 8.33 m, with nodes at -12.5, -4.17, 4.17 and 12.5 m from the middle. A length of 0 still
        // gives one piece.
        const int pieces = std::max(1, int(std::ceil(len / kNodeSpacing)));
        int prev = nodeAt(mid - dir * (len * 0.5f));
        for (int k = 1; k <= pieces; ++k) {
            const int next = nodeAt(mid + dir * (len * (float(k) / float(pieces) - 0.5f)));
            const float cost = len / float(pieces);
            link(prev, next, cost);
            if (!r->oneWay) link(next, prev, cost);
            prev = next;
        }
    }
}

size_t NavGraph::nodeCount() {
    bake();
    return nodes_.size();
}

// Gives -1 when there are no nodes; on a tie the lower index wins.
int NavGraph::nearest(const glm::vec3& p) const {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const float d = glm::length(nodes_[i] - p);
        if (d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

// The key is ordered, since one-way pieces can make a to b differ from b to a. The pointer leads
// into the cache: std::map leaves entries in place as others are added, so it stays valid until a
// bake clears them. When a equals b, the route is that single node.
const std::vector<int>* NavGraph::route(int a, int b) {
    const auto key = std::make_pair(a, b);
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    // A* with the straight-line distance, which never overestimates a road's length.
    const size_t n = nodes_.size();
    std::vector<float> g(n, std::numeric_limits<float>::infinity());
    std::vector<int> from(n, -1);
    std::vector<bool> done(n, false);
    using Open = std::pair<float, int>;
    // Holds estimated total length and node; std::greater puts the smallest estimate on top.
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    g[size_t(a)] = 0.f;
    open.push({glm::length(nodes_[size_t(b)] - nodes_[size_t(a)]), a});
    while (!open.empty()) {
        const int u = open.top().second;
        open.pop();
        if (u == b) break;
        if (done[size_t(u)]) continue;  // an older, longer entry of a node already settled
        done[size_t(u)] = true;
        for (const Edge& e : edges_[size_t(u)]) {
            const float c = g[size_t(u)] + e.cost;
            if (c < g[size_t(e.to)]) {
                g[size_t(e.to)] = c;
                from[size_t(e.to)] = u;
                // The queue cannot lower an existing entry, so a better one is pushed and the old
                // one is dropped when it surfaces.
                open.push({c + glm::length(nodes_[size_t(b)] - nodes_[size_t(e.to)]), e.to});
            }
        }
    }
    // Follows from back to a, whose own entry is -1, then reverses the list. An unreached b leaves
    // it empty, and that is cached too, so a hopeless query is not searched again.
    std::vector<int> path;
    if (std::isfinite(g[size_t(b)]))
        for (int v = b; v != -1; v = from[size_t(v)]) path.push_back(v);
    std::reverse(path.begin(), path.end());
    return &(cache_[key] = std::move(path));
}

// Just the destination is held to kReach, measured to its nearest node; the start may lie at any
// distance. The index tests come first because an empty graph yields -1. On failure corners is
// left empty.
bool NavGraph::findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
    bake();
    corners.clear();
    const int a = nearest(from), b = nearest(to);
    if (a < 0 || b < 0 || glm::length(nodes_[size_t(b)] - to) > kReach) return false;
    const std::vector<int>* r = route(a, b);
    if (r->empty()) return false;
    for (int v : *r) corners.push_back(nodes_[size_t(v)]);
    corners.push_back(to);
    return true;
}

} // namespace cl
