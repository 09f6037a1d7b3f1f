/*
 * LateUpdate advances yaw, derives the camera's place from it and the target's position, and
 * writes the whole pose anew, so yaw is the only motion state carried from frame to frame.
 */
#include "platform/vehicle/OrbitCamera.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/vehicle/InputControl.h"

namespace cl {

void OrbitCamera::bind(Binder<OrbitCamera>& b) {
    b.field("target", &OrbitCamera::target)
        .field("view", &OrbitCamera::view)
        .field("turnLeft", &OrbitCamera::turnLeft)
        .field("turnRight", &OrbitCamera::turnRight)
        .field("turnDegreesPerSecond", &OrbitCamera::turnDegreesPerSecond)
        .field("distance", &OrbitCamera::distance)
        .field("height", &OrbitCamera::height)
        .field("lookHeight", &OrbitCamera::lookHeight)
        .field("degreesPerSecond", &OrbitCamera::degreesPerSecond)
        .field("yaw", &OrbitCamera::yaw);
}

void OrbitCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const bool left = turnLeft && turnLeft->pressed(), right = turnRight && turnRight->pressed();
    // Both controls held cancel out and count as none: the automatic turn goes on.
    const float rate = left == right ? degreesPerSecond : (right ? turnDegreesPerSecond : -turnDegreesPerSecond);
    // fmod keeps the sign, so yaw stays between -360 and 360: 359 + 2 becomes 1, and -359 - 2
    // becomes -1.
    yaw = std::fmod(yaw + rate * engine().time().deltaTime, 360.f);
    const glm::vec3 pivot = t->transform().position();
    const glm::vec3 out = yawDegrees(yaw) * kForward;
    const glm::vec3 pos = pivot + out * distance + kUp * height;
    // With the default settings this runs 14 inwards and 2.5 down (1.5 - 4).
    const glm::vec3 look = pivot + kUp * lookHeight - pos;
    Transform& cam = view ? view->transform() : transform();
    cam.setPositionAndRotation(pos, glm::length(look) > 1e-4f ? glm::quatLookAtLH(glm::normalize(look), kUp)
                                                              : cam.rotation());
}

} // namespace cl
