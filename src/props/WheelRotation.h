#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A navigation car's wheel: turns about its own x axis every physics step by the speed setting
// of the navigation agent on its parent, read twice a second.
class WheelRotation : public Component {
public:
    float speed = 0.f;  // degrees per physics step

    static void bind(Binder<WheelRotation>& b);

    void Start() override;
    void FixedUpdate() override;
    void UpdateSpeed();
};

} // namespace cl
