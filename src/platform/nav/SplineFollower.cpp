/*
 * Carries an object along a spline by advancing a distance and reading the pose there. Start sets
 * the distance, FixedUpdate moves it on, and both wrap it to the path before place writes the
 * pose.
 */
#include "platform/nav/SplineFollower.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/nav/SplinePath.h"

namespace cl {

void SplineFollower::bind(Binder<SplineFollower>& b) {
    b.field("path", &SplineFollower::path)
        .field("followSpeed", &SplineFollower::followSpeed)
        .field("startDistance", &SplineFollower::startDistance)
        .field("heightOffset", &SplineFollower::heightOffset);
}

// At 50 m of a 200 m path this is 0.25; without a path or length it is 0.
double SplineFollower::fraction() const {
    const SplinePath* p = path.get();
    const float len = p ? p->length() : 0.f;
    return len > 0.f ? double(distance_) / double(len) : 0.0;
}

void SplineFollower::Start() {
    if (const SplinePath* p = path.get()) {
        distance_ = p->wrap(startDistance);
        place();
    } else {
        engine().log().line("SplineFollower on " + gameObject().name() + ": no path");
    }
}

void SplineFollower::FixedUpdate() {
    const SplinePath* p = path.get();
    if (!p || !p->valid()) return;
    // At speed 0 the pose is written once and then left alone.
    if (!placed_ || followSpeed != 0.f) {
        distance_ = p->wrap(distance_ + followSpeed * engine().time().fixedDeltaTime());
        place();
    }
}

// Callers must have checked that path is set. Only the ground-plane direction is used, so the
// object stays level on slopes.
void SplineFollower::place() {
    const SplinePath* p = path.get();
    const glm::vec3 dir = p->directionAt(distance_);
    glm::vec3 flat(dir.x, 0.f, dir.z);
    // A path running straight up or down has no heading: keep the last one.
    const glm::quat rot = glm::length(flat) > 1e-4f ? glm::quatLookAtLH(glm::normalize(flat), kUp) : transform().rotation();
    transform().setPositionAndRotation(p->positionAt(distance_) + kUp * heightOffset, rot);
    placed_ = true;
}

} // namespace cl
