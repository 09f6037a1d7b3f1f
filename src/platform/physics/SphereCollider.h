#pragma once
#include "platform/physics/Collider.h"

namespace cl {

// A sphere of `radius` around `center`; the largest scale axis scales it.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    static void bind(Binder<SphereCollider>& b);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

} // namespace cl
