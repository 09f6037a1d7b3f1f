#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// A smooth path through control points (in the object's space), as a centripetal Catmull-Rom
// spline: it passes through every point, never loops or overshoots where points bunch, and is
// closed back to the first point when `closed` is set. Positions along it are measured in
// metres of arc, so something moved by a fixed distance each step moves at a constant speed,
// whatever the spacing of the points. The path is baked into an arc-length table once, in world
// space, the first time it is asked; paths do not move.
class SplinePath : public Component {
public:
    std::vector<glm::vec3> points;
    bool closed = true;
    int samplesPerSegment = 24;

    static void bind(Binder<SplinePath>& b);

    float length() const;
    // Pose at `distance` metres along the path (wrapped on a closed path, clamped on an open
    // one): the point and the unit direction of travel.
    glm::vec3 positionAt(float distance) const;
    glm::vec3 directionAt(float distance) const;
    float wrap(float distance) const;
    bool valid() const;  // two points or more

private:
    void bake() const;
    size_t sampleAt(float distance, float& t) const;

    mutable bool baked_ = false;
    mutable std::vector<glm::vec3> samples_;  // world space, first to last (closed: back to first)
    mutable std::vector<float> arc_;          // arc length at each sample
};

} // namespace cl
