/*
 * Filters collision enters by the hit collider's tag and the relative speed before raising the
 * event.
 */
#include "platform/physics/CollisionEvents.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace cl {

void CollisionEvents::bind(Binder<CollisionEvents>& b) {
    b.field("tag", &CollisionEvents::tag).field("minSpeed", &CollisionEvents::minSpeed).field("onHit", &CollisionEvents::onHit);
}

void CollisionEvents::OnCollisionEnter(const Collision& c) {
    if (!c.collider) return;
    if (!tag.empty() && !c.collider->gameObject().compareTag(tag)) return;
    // The whole relative speed counts, not just the part along the normal, so a fast graze passes
    // too.
    if (glm::length(c.relativeVelocity) < minSpeed) return;
    onHit.Invoke();
}

} // namespace cl
