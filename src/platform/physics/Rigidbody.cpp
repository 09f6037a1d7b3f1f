/*
 * Forwards velocity, force, sleep and pose calls to the Bullet body that the physics world builds
 * for this component. Bodies are built lazily, so nearly every accessor goes through prepared(),
 * which lets the world finish pending rebuilds before the body is used. With no body, velocities
 * are kept in pending fields, poses come from the transform, and forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace cl {

void Rigidbody::bind(Binder<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag);
    b.op("Sleep", &Rigidbody::Sleep).op("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() { PhysicsWorld::of(engine()).rigidbodyEnabled(*this); }

// Looks the world up instead of calling PhysicsWorld::of, which would install a new one just to
// leave it.
void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) w->rigidbodyDisabled(*this);
}

// Null outside the world. body_ is read only after ensureBuilt(), since a rebuild may replace it;
// for the same reason, don't hold the result across component changes.
btRigidBody* Rigidbody::prepared() const {
    if (!inWorld_) return nullptr;
    world_->ensureBuilt();
    return body_;
}

glm::vec3 Rigidbody::velocity() const {
    btRigidBody* b = prepared();
    return b ? toGlm(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (btRigidBody* b = prepared()) {
        // The value is dropped here, not stored as pending.
        if (b->isStaticOrKinematicObject()) return;
        b->setLinearVelocity(toBt(v));
        // Bullet doesn't move a sleeping body, so a new velocity needs a wake-up to show.
        b->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

// Reads body_ directly instead of through prepared(), so this call never sets off a rebuild.
void Rigidbody::lastStepVelocities(glm::vec3& linear, glm::vec3& angular) const {
    if (inWorld_ && body_) {
        linear = toGlm(body_->getLinearVelocity());
        angular = toGlm(body_->getAngularVelocity());
    } else {
        linear = pendingVelocity_;
        angular = pendingAngular_;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = prepared();
    return b ? toGlm(b->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (btRigidBody* b = prepared()) {
        if (b->isStaticOrKinematicObject()) return;
        b->setAngularVelocity(toBt(w));
        b->activate(true);
    } else {
        pendingAngular_ = w;
    }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    btRigidBody* b = prepared();
    // Bullet stores infinite mass as inverse mass 0, which would make the division below blow up.
    if (!b || b->isStaticOrKinematicObject() || b->getInvMass() == 0) return;
    const btScalar m = 1 / b->getInvMass();
    // With mass 2 and f = (4, 0, 0), Force accelerates by 2 and Acceleration by 4 over the next
    // step; Impulse adds 2 to the velocity at once and VelocityChange adds 4.
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(toBt(f)); break;
    case ForceMode::Acceleration: b->applyCentralForce(toBt(f) * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + toBt(f)); break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = prepared();
    if (!b || b->isStaticOrKinematicObject() || b->getInvMass() == 0) return;
    // Bullet wants the offset from the centre of mass, in world axes; a zero offset gives no spin.
    const btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    const btScalar m = 1 / b->getInvMass();
    switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(toBt(f) * m, rel); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(f), rel); break;
    // Goes through an impulse scaled by mass, so the centre gains f and the offset still adds
    // spin.
    case ForceMode::VelocityChange: b->applyImpulse(toBt(f) * m, rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    btRigidBody* b = prepared();
    if (!b || b->isStaticOrKinematicObject()) return;
    const btMatrix3x3& invI = b->getInvInertiaTensorWorld();
    const btVector3 tt = toBt(t);
    switch (mode) {
    case ForceMode::Force: b->applyTorque(tt); break;
    // Inverting the inverse tensor gives the world-space inertia, which cancels out in the step,
    // so the spin gained doesn't depend on mass or shape.
    case ForceMode::Acceleration: b->applyTorque(invI.inverse() * tt); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(tt); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + tt); break;
    }
    b->activate(true);
}

void Rigidbody::setPlayback(bool on) {
    if (playback_ == on) return;
    // The flag is stored even outside the world; the world is told only about changes made while
    // inside it.
    playback_ = on;
    if (!inWorld_) return;
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) w->playbackChanged(*this);
}

// Only the transform changes here. A kinematic body follows at the world's next sync(), so
// position() may return the old place until then.
void Rigidbody::MovePosition(const glm::vec3& p) { transform().setPosition(p); }

void Rigidbody::MoveRotation(const glm::quat& q) { transform().setRotation(q); }

void Rigidbody::Sleep() {
    if (btRigidBody* b = prepared(); b && !b->isStaticOrKinematicObject()) {
        // Clearing both velocities keeps the old motion from resuming on wake-up.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // Passing true forces activation, as Bullet otherwise skips static and kinematic bodies.
    if (btRigidBody* b = prepared()) b->activate(true);
}

// False without a body, and for static or kinematic ones whatever their activation state.
bool Rigidbody::IsSleeping() const {
    btRigidBody* b = prepared();
    return b && !b->isStaticOrKinematicObject() && !b->isActive();
}

glm::vec3 Rigidbody::position() const {
    btRigidBody* b = prepared();
    return b ? toGlm(b->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    btRigidBody* b = prepared();
    return b ? toGlm(b->getWorldTransform().getRotation()) : transform().rotation();
}

} // namespace cl
