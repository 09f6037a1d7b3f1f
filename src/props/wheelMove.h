#pragma once
#include <vector>
#include "platform/core/TypeRegistry.h"

namespace cl {

// Wheels turned on their axles at `WheelSpeed` degrees per second of physics time since the
// start; the first four of `Wheels` turn, any further entries do not.
class wheelMove : public Component {
public:
    std::vector<Ref<GameObject>> Wheels;
    float WheelSpeed = 90.f;

    static void bind(Binder<wheelMove>& b);
    void Update() override;
};

} // namespace cl
