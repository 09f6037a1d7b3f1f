#pragma once
// The physics world's own record of one Bullet object; only physics sources include this.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"

namespace cl {

class PhysicsWorld;

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// One Bullet object: a Rigidbody's compound of colliders, or one static or trigger collider.
// Its pose is the world pose of `poseObject` (the Rigidbody's object, else the collider's).
struct PhysicsBody {
    enum class Kind { Static, Dynamic, Kinematic, Trigger };
    Kind kind = Kind::Static;
    PhysicsWorld* world = nullptr;
    StableKey key;
    Rigidbody* rigidbody = nullptr;
    GameObject* poseObject = nullptr;
    std::vector<Collider*> colliders;  // by compound child index
    std::vector<StableKey> keys;       // the same, by key (pointers may be reused)
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // a body without colliders
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* rigid = nullptr;
    std::vector<btCollisionObject*> ignoring;
    glm::vec3 lastPos{0.f};
    glm::quat lastRot{1.f, 0.f, 0.f, 0.f};
    std::uint64_t poseStamp = ~std::uint64_t(0);  // the pose object's, when lastPos was read
    glm::vec3 preVel{0.f};  // before the step, for the collisions' relative velocity
    float mass = 0.f;
    bool useGravity = true;
    float drag = 0.f, angularDrag = 0.f;
    // Played back by code (Rigidbody::setPlayback): kinematic in Bullet, mass kept aside.
    bool playback = false;
    int activationBeforePlayback = 0;
};

} // namespace cl
