#pragma once
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace cl {

class Rigidbody;

// Keeps its object behind and above a target, looking at it. Each LateUpdate it closes the
// fraction 1 - exp(-smoothing * dt) of the gap (frame time, so the same frames give the same
// path); smoothing 0 snaps. A target carrying a VehicleController brings its own distance and
// height.
class ChaseCamera : public Component {
public:
    Ref<GameObject> target;
    float distance = 10.f;
    float height = 4.f;
    float smoothing = 5.f;
    float lookAhead = 6.f;  // metres ahead of the target the camera aims at

    static void bind(Binder<ChaseCamera>& b);

    void SetTarget(Transform* t, Rigidbody* body);
    void SetTargetObject(GameObject* o);
    Rigidbody* targetBody() const { return body_.get(); }

    void LateUpdate() override;

private:
    Ref<Rigidbody> body_;
    bool placed_ = false;
};

} // namespace cl
