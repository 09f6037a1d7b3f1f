#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"

class btRigidBody;

namespace cl {

class PhysicsWorld;

// How AddForce and AddTorque act (values as the authored integers of other engines).
enum class ForceMode {
    Force = 0,           // newtons, over the next step: dv = F dt / m
    Impulse = 1,         // newton-seconds, at once: dv = J / m
    VelocityChange = 2,  // at once, mass ignored: dv = v
    Acceleration = 5,    // over the next step, mass ignored: dv = a dt
};

// A simulated body: the compound of the colliders on its object and children. Dynamic bodies
// write their world pose back to their object after every step; kinematic ones follow their
// transform (MovePosition/MoveRotation, or the transform moved by code). Changing `mass`,
// `isKinematic`, `useGravity`, `drag` or `angularDrag` takes effect at the next step.
class Rigidbody : public Component {
public:
    float mass = 1.f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.f;
    float angularDrag = 0.05f;

    static void bind(Binder<Rigidbody>& b);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const glm::vec3& w);
    // Both velocities as the last step left them, without first bringing the world up to date:
    // cheap enough to read for hundreds of bodies after every step (the rewind recorder).
    void lastStepVelocities(glm::vec3& linear, glm::vec3& angular) const;

    void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    glm::vec3 position() const;
    glm::quat rotation() const;

    // Physics off, for a recorder playing history back: the body stays in the world (triggers,
    // the vehicle's wheel rays, pushing dynamic bodies) but neither gravity nor contacts move
    // it; it follows its transform like a kinematic body, its velocity taken from its moves.
    // Unlike isKinematic this keeps the Bullet body, so nothing is rebuilt. Entering zeroes the
    // velocities; leaving gives the body back its mass at rest (set the velocities after).
    void setPlayback(bool on);
    bool playback() const { return playback_; }

    // The Bullet body, once the world has built it (null before the first step or query).
    btRigidBody* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    btRigidBody* prepared() const;  // builds pending bodies first
    StableKey key_;
    bool inWorld_ = false;
    bool playback_ = false;
    PhysicsWorld* world_ = nullptr;  // while in the world
    btRigidBody* body_ = nullptr;
    // Velocities set before the body exists, or kept across a rebuild.
    glm::vec3 pendingVelocity_{0.f};
    glm::vec3 pendingAngular_{0.f};
};

} // namespace cl
