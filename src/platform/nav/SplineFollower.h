#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class SplinePath;

// Moves its object along a SplinePath at `followSpeed` metres per second of arc, turned to the
// path's direction with its up kept upright, once per fixed step (so the physics world sees a
// kinematic body move as it would under a driver). On an open path it stops at the end. A
// speed of 0 holds the object where it is; disabling the follower does the same.
class SplineFollower : public Component {
public:
    Ref<SplinePath> path;
    float followSpeed = 8.f;     // metres per second along the path
    float startDistance = 0.f;   // where on the path the object starts, metres from its start
    float heightOffset = 0.f;    // the object's origin above the path

    static void bind(Binder<SplineFollower>& b);

    // Position along the path as a share of its length, 0 to 1.
    double fraction() const;
    float distance() const { return distance_; }

    void Start() override;
    void FixedUpdate() override;

private:
    void place();
    float distance_ = 0.f;
    bool placed_ = false;
};

} // namespace cl
