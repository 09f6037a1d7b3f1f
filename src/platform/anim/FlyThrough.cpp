/*
 * Flies its object along timed poses by turning the game time since the start into a pose, on a
 * curve for position and an eased turn for rotation. StartFlyThrough sets the start time and
 * enables the Camera, Update applies the pose while flying, and StopFlyThrough disables the Camera
 * and leaves the object where it is.
 */
#include "platform/anim/FlyThrough.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace cl {

glm::vec3 curvePoint(const glm::vec3& p0, const glm::vec3& a, const glm::vec3& b, const glm::vec3& p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    // Gives exactly `a` at u = 0 and `b` at u = 1, where the slopes are half of b - p0 and half of
    // p3 - a, so neighbouring stretches join smoothly.
    return 0.5f * ((2.f * a) + (-p0 + b) * u + (2.f * p0 - 5.f * a + 4.f * b - p3) * u2 + (-p0 + 3.f * a - 3.f * b + p3) * u3);
}

void FlyThroughPose::bind(Binder<FlyThroughPose>& b) {
    b.field("time", &FlyThroughPose::time).field("position", &FlyThroughPose::position).field("rotation", &FlyThroughPose::rotation);
}

void FlyThrough::bind(Binder<FlyThrough>& b) {
    b.field("poses", &FlyThrough::poses).field("loop", &FlyThrough::loop);
    b.op("StartFlyThrough", &FlyThrough::StartFlyThrough).op("StopFlyThrough", &FlyThrough::StopFlyThrough);
}

float FlyThrough::elapsed() const { return flying_ ? float(double(engine().time().timeUs - startUs_) * 1e-6) : 0.f; }

void FlyThrough::sample(float t, glm::vec3& position, glm::quat& rotation) const {
    if (poses.empty()) return;
    const float len = poses.back().time;
    // With a last pose at 10 s, 23 s wraps to 3 s.
    if (loop && len > 0.f) t = std::fmod(std::max(t, 0.f), len);
    if (t <= poses.front().time) {
        position = poses.front().position, rotation = poses.front().rotation;
        return;
    }
    for (size_t i = 1; i < poses.size(); ++i) {
        const FlyThroughPose &a = poses[i - 1], &b = poses[i];
        // The first pose not earlier than t closes the stretch, which relies on poses being listed
        // by rising time.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        const float u = span > 0.f ? (t - a.time) / span : 1.f;
        position = curvePoint(i >= 2 ? poses[i - 2].position : a.position, a.position, b.position,
                              i + 1 < poses.size() ? poses[i + 1].position : b.position, u);
        // Turned toward the blended view direction with the world's up: a plain slerp between two
        // level views can roll the horizon.
        const glm::quat q = glm::slerp(a.rotation, b.rotation, u * u * (3.f - 2.f * u));
        const glm::vec3 f = q * kForward;
        // Looking almost straight up or down, the up vector gives no usable sideways direction, so
        // the slerp is kept.
        rotation = std::abs(f.y) < 0.999f ? glm::quatLookAtLH(glm::normalize(f), kUp) : q;
        return;
    }
    position = poses.back().position, rotation = poses.back().rotation;
}

void FlyThrough::setCamera(bool on) {
    if (Camera* c = gameObject().GetComponent<Camera>()) c->setEnabled(on);
}

void FlyThrough::StartFlyThrough(bool fullInitialisation) {
    if (flying_ && !fullInitialisation) return;
    flying_ = true;
    startUs_ = engine().time().timeUs;
    setCamera(true);
    // Places the camera now, so the view does not wait for the next Update.
    apply();
}

void FlyThrough::StopFlyThrough() {
    flying_ = false;
    setCamera(false);
}

void FlyThrough::apply() {
    // sample writes nothing for an empty path, which would leave p and q unset.
    if (poses.empty()) return;
    glm::vec3 p;
    glm::quat q;
    sample(elapsed(), p, q);
    transform().setPositionAndRotation(p, q);
}

void FlyThrough::Update() {
    if (flying_) apply();
}

} // namespace cl
