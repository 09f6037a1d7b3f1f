#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// An object orbiting a pivot about the world's up axis, `rotSpeed` degrees a frame.
class rotate : public Component {
public:
    Ref<GameObject> rotationPoint;
    float rotSpeed = 1.f;

    static void bind(Binder<rotate>& b);
    void Update() override;
};

} // namespace cl
