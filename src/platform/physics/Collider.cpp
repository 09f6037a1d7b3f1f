/*
 * Passes a collider's lifecycle on to the physics world. Enabling creates that world if needed;
 * the other calls look it up and do nothing, or return null, without one.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace cl {

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* w = engine().service<PhysicsWorld>();
    return w ? w->hostRigidbodyOf(*this) : nullptr;
}

void Collider::refresh() {
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) w->markStale(*this);
}

void Collider::OnEnable() { PhysicsWorld::of(engine()).colliderEnabled(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) w->colliderDisabled(*this);
}

} // namespace cl
