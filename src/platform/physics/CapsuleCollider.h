#pragma once
#include "platform/physics/Collider.h"

namespace cl {

// A capsule of total `height` (caps included) along axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    static void bind(Binder<CapsuleCollider>& b);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

} // namespace cl
