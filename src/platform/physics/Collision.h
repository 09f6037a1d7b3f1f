#pragma once
#include <glm/glm.hpp>

namespace cl {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter/OnCollisionExit receive. Seen from the receiving side: `collider` is the
// other collider, `normal` points from the other body towards the receiver, `relativeVelocity`
// is the other body's velocity minus the receiver's, taken before the step that made the contact.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for static geometry
    glm::vec3 relativeVelocity{0.f};
    glm::vec3 contactPoint{0.f};
    glm::vec3 normal{0.f};

    GameObject* gameObject() const;
};

} // namespace cl
