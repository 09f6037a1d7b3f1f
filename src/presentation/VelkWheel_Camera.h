#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Marks a point beside a wheel: the wheel view (view 4) sits here. It has no behaviour: the camera
// managers find it on the vehicle and copy its object's local pose onto the camera rig.
class VelkWheel_Camera : public Component {
public:
    static void bind(Binder<VelkWheel_Camera>&) {}
};

} // namespace cl
