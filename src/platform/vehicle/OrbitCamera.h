#pragma once
#include "platform/core/Engine.h"

namespace cl {

class InputControl;

// Circles a camera object around a target, looking at it: the free view of a vehicle on a
// stand. Each LateUpdate while enabled the angle moves on by degreesPerSecond of frame time (or,
// while the player holds turnLeft or turnRight, by turnDegreesPerSecond that way) and the camera
// is placed at `distance` out and `height` up from the target's pivot, aiming at `lookHeight`
// above it. The camera moved is `view`, or this object when that is empty.
class OrbitCamera : public Component {
public:
    Ref<GameObject> target;
    Ref<GameObject> view;
    Ref<InputControl> turnLeft, turnRight;  // optional on-screen controls
    float turnDegreesPerSecond = 90.f;
    float distance = 14.f;
    float height = 4.f;
    float lookHeight = 1.5f;
    float degreesPerSecond = 20.f;
    float yaw = 0.f;  // degrees around the target's up, 0 in front of it

    static void bind(Binder<OrbitCamera>& b);

    void LateUpdate() override;
};

} // namespace cl
