/*
 * Computes a wanted position from the target's heading each LateUpdate, moves towards it and turns
 * to look ahead of the target. SetTarget restarts the following; SetTargetObject goes through it.
 */
#include "platform/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace cl {

void ChaseCamera::bind(Binder<ChaseCamera>& b) {
    b.field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("smoothing", &ChaseCamera::smoothing)
        .field("lookAhead", &ChaseCamera::lookAhead);
    b.op("SetTargetObject", &ChaseCamera::SetTargetObject);
}

void ChaseCamera::SetTarget(Transform* t, Rigidbody* body) {
    target = t ? &t->gameObject() : nullptr;
    body_ = body;
    // Makes the next LateUpdate jump to the new target instead of gliding across the scene.
    placed_ = false;
    if (!t) return;
    if (const auto* v = t->gameObject().GetComponent<VehicleController>()) {
        distance = v->cameraDistance;
        height = v->cameraHeight;
    }
}

void ChaseCamera::SetTargetObject(GameObject* o) {
    SetTarget(o ? &o->transform() : nullptr, o ? o->GetComponent<Rigidbody>() : nullptr);
}

void ChaseCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const glm::vec3 at = t->transform().position();
    glm::vec3 fwd = t->transform().forward();
    // Flattened so that a pitching vehicle doesn't swing the camera up or down; a target facing
    // straight up or down falls back to kForward.
    fwd.y = 0.f;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
    const glm::vec3 want = at - fwd * distance + kUp * height;
    glm::vec3 pos = want;
    if (placed_ && smoothing > 0.f) {
        // With smoothing 5 and a 0.02 s frame, k is about 0.095, so roughly a tenth of the gap
        // closes.
        const float k = 1.f - std::exp(-smoothing * engine().time().deltaTime);
        pos = transform().position() + (want - transform().position()) * k;
    }
    placed_ = true;
    // Aim over the vehicle at the road ahead, so the player sees where they are going.
    const glm::vec3 look = at + fwd * lookAhead + kUp * (height * 0.4f) - pos;
    glm::quat rot = transform().rotation();
    // A near-zero vector can't be normalised into a direction, so the old rotation stays.
    if (glm::length(look) > 1e-4f) rot = glm::quatLookAtLH(glm::normalize(look), kUp);
    transform().setPositionAndRotation(pos, rot);
}

} // namespace cl
