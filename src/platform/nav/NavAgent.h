#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// Drives its object over the navigation graph to a destination, as a careful driver would:
// it speeds up at `acceleration` towards `speed`, brakes at `braking` when `speed` drops, and
// brakes in time to come to rest `stoppingDistance` short of the destination; it turns towards
// the road ahead at `angularSpeed`. Moved once per fixed step, so the physics world sees a
// kinematic body drive. A destination no road leads to is logged once and the agent stops.
class NavAgent : public Component {
public:
    float speed = 8.f;          // metres per second wanted
    float acceleration = 3.f;   // metres per second squared
    float braking = 6.f;        // metres per second squared
    float stoppingDistance = 0.f;
    float angularSpeed = 180.f;  // degrees per second

    static void bind(Binder<NavAgent>& b);

    // Plans a route there; false (and the agent stops) when there is none.
    bool SetDestination(const glm::vec3& target);
    void SetSpeed(float s) { speed = s; }
    // Metres still to drive along the route; infinite without a route.
    float remainingDistance() const;
    float currentSpeed() const { return velocity_; }
    const glm::vec3& destination() const { return destination_; }

    void FixedUpdate() override;

private:
    std::vector<glm::vec3> corners_;
    size_t next_ = 0;
    float velocity_ = 0.f;
    glm::vec3 destination_{0.f};
    bool warned_ = false;
};

} // namespace cl
