#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace cl {

class AudioSource;

// A knock when the body on this object hits something, as loud as the hit was hard. The hit's
// strength is the impulse that stops the bodies' approach along the contact normal,
// m1 m2 / (m1 + m2) times the approach speed (the other mass is infinite for static geometry),
// in newton-seconds: below `softImpulse` nothing is heard, from `hardImpulse` the knock is at
// full volume. Repeated contacts within `minInterval` seconds (a body settling) are heard once.
class ImpactSound : public Component {
public:
    Ref<AudioSource> source;  // found on the object when left empty
    std::shared_ptr<AudioClip> clip;
    float softImpulse = 100.f;
    float hardImpulse = 5000.f;
    float minInterval = 0.15f;

    // The strength of the last hit, heard or not (newton-seconds), and the volume it got.
    float lastImpulse = 0.f;
    float lastVolume = 0.f;

    static void bind(Binder<ImpactSound>& b);

    void Start() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    std::int64_t lastUs_ = -1;
};

} // namespace cl
