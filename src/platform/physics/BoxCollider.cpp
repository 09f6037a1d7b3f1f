#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsBody.h"

namespace cl {

void BoxCollider::bind(Binder<BoxCollider>& b) {
    bindCollider(b);
    b.field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // Bullet keeps the margin inside the box, so these are the exact extents.
    const glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(1e-3f));
    return std::make_unique<btBoxShape>(toBt(half));
}

} // namespace cl
