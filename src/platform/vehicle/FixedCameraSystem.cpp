/*
 * Each pass picks the point nearest the player, sets the points' Cameras on or off from that
 * choice, then turns the chosen one. Start runs the same pass, so the cameras are set before the
 * first LateUpdate.
 */
#include "platform/vehicle/FixedCameraSystem.h"

#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace cl {

void FixedCameraSystem::bind(Binder<FixedCameraSystem>& b) {
    b.field("player", &FixedCameraSystem::player).field("tracking", &FixedCameraSystem::tracking).field("cameras", &FixedCameraSystem::cameras);
}

std::vector<GameObject*> FixedCameraSystem::points() const {
    std::vector<GameObject*> out;
    for (const auto& c : cameras)
        if (c) out.push_back(c.get());
    // The list is tested, not the result: a list of null entries gives no points rather than the
    // children.
    if (cameras.empty()) out = gameObject().children();
    return out;
}

void FixedCameraSystem::Start() { LateUpdate(); }

void FixedCameraSystem::LateUpdate() {
    GameObject* p = tracking ? player.get() : nullptr;
    GameObject* best = nullptr;
    if (p) {
        const glm::vec3 at = p->transform().position();
        float bestD = 0.f;
        for (GameObject* o : points()) {
            const float d = glm::length(o->transform().position() - at);
            // At equal distance the earlier point stays.
            if (!best || d < bestD) best = o, bestD = d;
        }
    }
    for (GameObject* o : points())
        if (Camera* c = o->GetComponent<Camera>()) c->setEnabled(o == best);
    current_ = best;
    if (!best) return;
    const glm::vec3 look = p->transform().position() - best->transform().position();
    // With the player right on the point there is no direction to normalize, so the old rotation
    // stays.
    if (glm::length(look) > 1e-4f) best->transform().setRotation(glm::quatLookAtLH(glm::normalize(look), kUp));
}

} // namespace cl
