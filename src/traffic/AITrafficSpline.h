#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class SplineFollower;

// A traffic car on a fixed path: its spline follower drives it, and it gives way. It stops
// when the player's vehicle, or another traffic car further along, enters its sensing volume
// (a trigger collider on the car), and drives on at its original speed once everything that
// stopped it has left. A hit from the player stops it for a few seconds, as a real car would.
class AITrafficSpline : public Component {
public:
    Ref<SplineFollower> follower;
    std::vector<Ref<GameObject>> wheels;
    float amountOfVehMo = 100.f;  // wheel spin, degrees per second per unit of follow speed
    bool shouldMove = true;
    float originalSpeed = 0.f;

    static void bind(Binder<AITrafficSpline>& b);

    void StopMovement();
    void CloseObject();
    void OpenObject();
    void RestartMovement();

    // What holds the car at the moment (entered its volume and not yet left).
    size_t blockers() const { return blockers_.size(); }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;

private:
    bool isAhead(const AITrafficSpline& other) const;
    void resumeIfClear();
    std::vector<Ref<Collider>> blockers_;
    bool held_ = false;  // StopMovement's pause is running
};

} // namespace cl
