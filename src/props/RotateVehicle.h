#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A vehicle on a show stand: turns about its own up axis by 20 x the physics step length in
// degrees every frame (0.4 degrees a frame).
class RotateVehicle : public Component {
public:
    static void bind(Binder<RotateVehicle>&) {}
    void Update() override;
};

} // namespace cl
