/*
 * Swings the object's local rotation about one axis as a sine of game time, and separately keeps a
 * named state whose changes it passes to its listeners. Enabling stores the rest rotation and the
 * start time, and Update works out the pose from those two, so no error builds up from frame to
 * frame. SetState does not touch the sweep.
 */
#include "platform/anim/Animator.h"

#include <cmath>
#include <numbers>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace cl {

void Animator::bind(Binder<Animator>& b) {
    b.field("clip", &Animator::clip)
        .field("rotationAxis", &Animator::rotationAxis)
        .field("rotationDegrees", &Animator::rotationDegrees)
        .field("period", &Animator::period)
        .field("sound", &Animator::sound)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("state", &Animator::state);
    b.op("SetState", &Animator::SetState);
}

float Animator::angleAt(std::int64_t timeUs) const {
    if (!std::isfinite(period) || !std::isfinite(rotationDegrees)) return 0.f;
    const std::int64_t periodUs = Time::toUs(period);
    // The modulo below divides by this, so a zero or negative period gives a still object.
    if (periodUs <= 0) return 0.f;
    // The phase from the integer clock stays exact however long the sweep runs.
    const std::int64_t into = ((timeUs - startUs_) % periodUs + periodUs) % periodUs;
    const double phase = double(into) / double(periodUs);
    // With 45 degrees and a period of 1.5 s, 0.375 s in is phase 0.25 and +45 degrees; 1.125 s in
    // is phase 0.75 and -45.
    return float(double(rotationDegrees) * std::sin(2.0 * std::numbers::pi * phase));
}

void Animator::OnEnable() {
    rest_ = transform().localRotation();
    startUs_ = engine().time().timeUs;
    sweeping_ = true;
    if (AudioSource* s = sound.get()) {
        s->loop = true;
        s->Play();
    }
}

void Animator::OnDisable() {
    if (AudioSource* s = sound.get()) s->Stop();
    if (sweeping_) transform().setLocalRotation(rest_);
    sweeping_ = false;
}

void Animator::Update() {
    if (!sweeping_) return;
    const float len = glm::length(rotationAxis);
    // Negated so that a NaN length is turned away too.
    if (!(len > 1e-6f)) return;
    const float angle = angleAt(engine().time().timeUs);
    transform().setLocalRotation(rest_ * glm::angleAxis(glm::radians(angle), rotationAxis / len));
}

void Animator::SetState(const std::string& name) {
    if (name == state) return;
    const std::string old = state;
    state = name;
    // A copy: a listener may stop listening as it hears.
    const std::vector<AnimatorStateListener*> ls = listeners_;
    if (!old.empty())
        for (AnimatorStateListener* l : ls) l->stateExited(*this, old);
    if (!state.empty())
        for (AnimatorStateListener* l : ls) l->stateEntered(*this, state);
}

void Animator::addStateListener(AnimatorStateListener* l) {
    // Removing first keeps a listener in the list once, so it hears a change once.
    removeStateListener(l);
    listeners_.push_back(l);
}

void Animator::removeStateListener(AnimatorStateListener* l) { std::erase(listeners_, l); }

} // namespace cl
