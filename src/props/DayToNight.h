#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// Holds a light at the pose its quaternion takes with `speed` in the x part, the other parts
// as the light was authored: written every frame, so the light stands still. The quaternion is
// normalised before it is written, as a rotation must be of unit length.
class DayToNight : public Component {
public:
    Ref<GameObject> abc;
    float speed = 0.f;

    static void bind(Binder<DayToNight>& b);
    void Start() override;
    void Update() override;

private:
    glm::quat authored_{1.f, 0.f, 0.f, 0.f};
};

} // namespace cl
