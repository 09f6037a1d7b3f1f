#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Marks the driver's eye point: the cockpit view (view 3) sits here. It has no behaviour: the camera
// managers find it on the vehicle and copy its object's local pose onto the camera rig.
class VelkCockpit_Camera : public Component {
public:
    static void bind(Binder<VelkCockpit_Camera>&) {}
};

} // namespace cl
