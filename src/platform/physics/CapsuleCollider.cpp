/*
 * Turns the authored radius, height and direction into a Bullet capsule along the matching axis,
 * with the given world scale worked into its sizes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsBody.h"

namespace cl {

void CapsuleCollider::bind(Binder<CapsuleCollider>& b) {
    bindCollider(b);
    b.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height).field("direction",
                                                                                                  &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const float along = scale[axis];
    // The cross-section must stay round, so the larger cross scale wins: radius 0.5 with scales 1
    // and 3 across gives 1.5.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::abs(radius) * across, 1e-3f);
    // A capsule shorter than its two caps is a sphere.
    const float cylinder = std::max(std::abs(height) * along - 2.f * r, 0.f);
    // Bullet takes the length without the caps: height 2 and radius 0.5 at scale 1 pass 1.
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace cl
