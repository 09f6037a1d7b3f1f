/*
 * Turns a collision into a one-shot whose volume grows with the impulse, estimated from the masses
 * and the approach speed. lastImpulse and lastVolume are updated for each hit, even one too soft
 * or too soon to be heard.
 */
#include "platform/audio/ImpactSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace cl {

void ImpactSound::bind(Binder<ImpactSound>& b) {
    b.field("source", &ImpactSound::source)
        .field("clip", &ImpactSound::clip)
        .field("softImpulse", &ImpactSound::softImpulse)
        .field("hardImpulse", &ImpactSound::hardImpulse)
        .field("minInterval", &ImpactSound::minInterval)
        .field("lastImpulse", &ImpactSound::lastImpulse)
        .field("lastVolume", &ImpactSound::lastVolume);
}

void ImpactSound::Start() {
    if (!source) source = Ref<AudioSource>(gameObject().GetComponent<AudioSource>());
}

void ImpactSound::OnCollisionEnter(const Collision& c) {
    const Rigidbody* self = gameObject().GetComponent<Rigidbody>();
    // Zero marks a side that does not give way. Masses of 2 and 6 combine below to 12 / 8 = 1.5,
    // while 2 against a wall stays 2.
    const float m1 = self && !self->isKinematic ? std::max(self->mass, 1e-3f) : 0.f;
    const float m2 = c.rigidbody && !c.rigidbody->isKinematic ? std::max(c.rigidbody->mass, 1e-3f) : 0.f;
    // A kinematic or static side does not give way: the other mass alone takes the hit.
    const float mass = m1 > 0.f && m2 > 0.f ? m1 * m2 / (m1 + m2) : std::max(m1, m2);
    const float approach = std::abs(glm::dot(c.relativeVelocity, c.normal));
    lastImpulse = std::isfinite(approach) ? mass * approach : 0.f;
    // With softImpulse 1 and hardImpulse 5, an impulse of 3 gives volume 0.5. Equal limits would
    // divide by zero, so without a rising range the volume is simply on or off at softImpulse.
    lastVolume = hardImpulse > softImpulse ? std::clamp((lastImpulse - softImpulse) / (hardImpulse - softImpulse), 0.f, 1.f)
                                           : (lastImpulse >= softImpulse ? 1.f : 0.f);
    if (lastVolume <= 0.f) return;
    const std::int64_t now = engine().time().timeUs;
    if (lastUs_ >= 0 && now - lastUs_ < std::int64_t(minInterval * 1e6f)) return;
    lastUs_ = now;
    if (AudioSource* s = source.get()) s->PlayOneShot(clip, lastVolume);
}

} // namespace cl
