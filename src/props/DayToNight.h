#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Holds a light at the pose its quaternion takes with `speed` in the x part: written every
// frame, so the light stands still. The quaternion is normalised before it is written back,
// as a rotation must be of unit length; the pose it names is the same.
class DayToNight : public Component {
public:
    Ref<GameObject> abc;
    float speed = 0.f;

    static void bind(Binder<DayToNight>& b);
    void Update() override;
};

} // namespace cl
