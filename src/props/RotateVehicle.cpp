/*
 * Turns its object by the same angle every frame, however long the frame took.
 */
#include "props/RotateVehicle.h"

#include "platform/core/Engine.h"

namespace cl {

void RotateVehicle::Update() {
    transform().rotate(glm::vec3(0.f, 20.f * engine().time().fixedDeltaTime(), 0.f));
}

} // namespace cl
