/*
 * Rewrites the light's rotation every frame from the one stored at start, so nothing accumulates.
 */
#include "props/DayToNight.h"

#include <glm/gtc/quaternion.hpp>
#include "platform/core/Engine.h"

namespace cl {

void DayToNight::bind(Binder<DayToNight>& b) { b.field("abc", &DayToNight::abc).field("speed", &DayToNight::speed); }

void DayToNight::Start() {
    if (const GameObject* light = abc.get()) authored_ = light->transform().rotation();
}

void DayToNight::Update() {
    GameObject* light = abc.get();
    if (!light) return;
    glm::quat q = authored_;
    // From an authored identity, speed 1 gives w = x = 0.707 once normalised, a 90 degree turn
    // about x.
    q.x = speed;
    const float len = glm::length(q);
    if (len > 1e-6f) light->transform().setRotation(q / len);
}

} // namespace cl
