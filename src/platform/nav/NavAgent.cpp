/*
 * Plans a route over the navigation graph and drives the object along it. SetDestination fills the
 * list of corners and picks the first one to head for; each FixedUpdate then derives a speed from
 * the distance left, walks that far along the corners and writes the new pose. An empty corner
 * list means there is no route, while a finished route keeps one corner that is already passed.
 */
#include "platform/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/nav/NavGraph.h"

namespace cl {

namespace {
glm::vec3 flat(glm::vec3 v) { return {v.x, 0.f, v.z}; }
} // namespace

void NavAgent::bind(Binder<NavAgent>& b) {
    b.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("braking", &NavAgent::braking)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("angularSpeed", &NavAgent::angularSpeed);
}

// Speed is kept when a route is found, so a new destination given on the move causes no jerk. If
// the corners start at x=0 and x=10 and the car is at x=4, the dot product is 10*4=40, so it heads
// for the second corner at once.
bool NavAgent::SetDestination(const glm::vec3& target) {
    destination_ = target;
    next_ = 0;
    if (NavGraph::of(engine()).findPath(transform().position(), target, corners_)) {
        warned_ = false;
        // Skip corners already behind the car: the nearest node may lie back along the road.
        if (corners_.size() > 1 &&
            glm::dot(flat(corners_[1] - corners_[0]), flat(transform().position() - corners_[0])) > 0.f)
            next_ = 1;
        return true;
    }
    corners_.clear();
    velocity_ = 0.f;
    // Repeated failures log once, even for different targets, until a route is found again.
    if (!warned_)
        engine().log().line("NavAgent on " + gameObject().name() + ": no road leads to (" + std::to_string(target.x) +
                            ", " + std::to_string(target.y) + ", " + std::to_string(target.z) + "); stopping");
    warned_ = true;
    return false;
}

// Adds up lengths on the ground plane, ignoring height, from the object through the corners not
// yet passed.
float NavAgent::remainingDistance() const {
    if (corners_.empty()) return std::numeric_limits<float>::infinity();
    float d = 0.f;
    glm::vec3 at = transform().position();
    for (size_t i = next_; i < corners_.size(); ++i) {
        d += glm::length(flat(corners_[i] - at));
        at = corners_[i];
    }
    return d;
}

void NavAgent::FixedUpdate() {
    const float dt = engine().time().fixedDeltaTime();
    if (corners_.empty()) {
        velocity_ = 0.f;
        return;
    }
    // The fastest speed from which the agent can still stop in time.
    const float left = std::max(remainingDistance() - stoppingDistance, 0.f);
    // Braking from v takes v*v/(2*braking) metres, solved here for v: with braking 6 and 3 m left,
    // the limit is sqrt(36) = 6 m/s. The 0.01 floor lets an agent with braking 0 still start.
    const float limit = std::sqrt(2.f * std::max(braking, 0.01f) * left);
    // The upper bound is kept at 0 or more because std::clamp needs ordered bounds; a negative
    // speed therefore means standing still.
    const float want = std::clamp(std::min(speed, limit), 0.f, std::max(speed, 0.f));
    if (want > velocity_)
        velocity_ = std::min(want, velocity_ + acceleration * dt);
    else
        velocity_ = std::max(want, velocity_ - braking * dt);

    glm::vec3 pos = transform().position();
    float step = velocity_ * dt;
    glm::vec3 heading = transform().forward();
    // One step may pass several corners: with 0.5 m to go and a corner 0.2 m off, the other 0.3 m
    // is spent towards the next. Offsets are flat, so the object keeps its own height.
    while (step > 0.f && next_ < corners_.size()) {
        const glm::vec3 to = flat(corners_[next_] - pos);
        const float d = glm::length(to);
        // Too close to give a direction; dividing by d below would blow up.
        if (d < 1e-4f) {
            ++next_;
            continue;
        }
        heading = to / d;
        if (d > step) {
            pos += heading * step;
            step = 0.f;
        } else {
            pos += to;
            step -= d;
            ++next_;
        }
    }
    if (next_ >= corners_.size()) {
        // Arrived: the route is spent; remainingDistance reads 0 until the next destination.
        corners_.assign(1, pos);
        // A single passed corner, not an empty list, which would read as no route and make the
        // remaining distance infinite.
        next_ = 1;
        velocity_ = 0.f;
    }
    glm::quat rot = transform().rotation();
    // Turns just while moving, so a stopped agent does not pivot on the spot.
    if (glm::length(heading) > 1e-4f && velocity_ > 0.f) {
        const glm::quat want = glm::quatLookAtLH(glm::normalize(heading), kUp);
        float angle = glm::angle(want * glm::inverse(rot));
        if (angle > glm::pi<float>()) angle = glm::two_pi<float>() - angle;  // the shorter way round
        angle = glm::degrees(angle);
        const float most = angularSpeed * dt;
        // Slerping by most / angle gives a constant turning rate: at 180 degrees per second and a
        // 0.02 s step, most is 3.6, so a 90 degree turn advances by 0.04 of the way.
        rot = angle <= most || angle < 1e-3f ? want : glm::slerp(rot, want, most / angle);
    }
    transform().setPositionAndRotation(pos, rot);
}

} // namespace cl
