#pragma once
#include <map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace cl {

class Engine;
class NavRoad;

// The drivable network of the open scenes, baked from their NavRoad pieces: nodes every few
// metres along each piece, pieces joined where their ends meet. Baked on the first query after
// a piece was added or removed; path queries are A* over the nodes, cached per pair of end
// nodes until the network changes. One per engine (an engine service).
class NavGraph {
public:
    static constexpr float kNodeSpacing = 10.f;  // metres between nodes along a piece
    static constexpr float kJoinDistance = 1.5f;  // ends closer than this are one junction
    static constexpr float kReach = 15.f;         // a destination further off every road is unreachable

    explicit NavGraph(Engine& e) : engine_(e) {}
    static NavGraph& of(Engine& e);

    void roadChanged(NavRoad& r, bool added);

    // The corners of a path from `from` to `to` over the roads: the nearest node to each end
    // starts and ends it, `to` itself is the last corner. False when no road leads there: the
    // roads do not connect, or `to` lies more than kReach from every road.
    bool findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners);

    size_t nodeCount();
    size_t cachedPaths() const { return cache_.size(); }

private:
    struct Edge {
        int to;
        float cost;
    };
    void bake();
    int nearest(const glm::vec3& p) const;
    int nodeAt(const glm::vec3& p);
    const std::vector<int>* route(int a, int b);

    Engine& engine_;
    std::vector<NavRoad*> roads_;  // in the order they were enabled: a stable order
    bool dirty_ = true;
    std::vector<glm::vec3> nodes_;
    std::vector<std::vector<Edge>> edges_;
    std::map<std::pair<int, int>, std::vector<int>> cache_;  // an empty route: no way there
};

} // namespace cl
