/*
 * Carries an object round a pivot by a set angle each frame; without a pivot it stays put.
 */
#include "props/rotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace cl {

void rotate::bind(Binder<rotate>& b) { b.field("rotationPoint", &rotate::rotationPoint).field("rotSpeed", &rotate::rotSpeed); }

void rotate::Update() {
    const GameObject* p = rotationPoint.get();
    if (!p) return;
    const glm::vec3 pivot = p->transform().position();
    const glm::quat turn = glm::angleAxis(glm::radians(rotSpeed), kUp);
    // Only the offset from the pivot is turned, so the distance holds; the object turns by the
    // same angle and keeps the same side to the pivot.
    transform().setPositionAndRotation(pivot + turn * (transform().position() - pivot), turn * transform().rotation());
}

} // namespace cl
