/*
 * Exposes the authored radius of a sphere collider and builds its Bullet shape at a given object
 * scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsBody.h"

namespace cl {

void SphereCollider::bind(Binder<SphereCollider>& b) {
    bindCollider(b);
    b.field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero radius from making an empty
    // sphere.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * s, 1e-3f));
}

} // namespace cl
