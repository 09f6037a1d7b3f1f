#pragma once
#include "platform/physics/Collider.h"

namespace cl {

// A box of `size` (full extents) around `center`.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.f};

    static void bind(Binder<BoxCollider>& b);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

} // namespace cl
