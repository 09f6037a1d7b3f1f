#pragma once
#include "platform/core/Engine.h"

namespace cl {

class AudioSource;
class VehicleController;

// The running engine heard from a looping clip: the pitch follows the revs from idle to the
// limiter, the volume rises with the revs and with the load the driver puts on the engine. The
// loop starts when the engine starts and stops with it. Larger engines get a lower pitch range.
class EngineSound : public Component {
public:
    Ref<VehicleController> vehicle;  // found on the object or its parents when left empty
    Ref<AudioSource> source;         // found on the object when left empty
    float idlePitch = 0.8f;
    float limiterPitch = 1.9f;
    float idleVolume = 0.35f;
    float fullVolume = 1.f;

    static void bind(Binder<EngineSound>& b);

    void Start() override;
    void LateUpdate() override;

private:
    bool warned_ = false;
};

// Tyres sliding on the road: a looping squeal whose volume follows the wheels' slip, heard only
// while the vehicle is moving.
class TyreSound : public Component {
public:
    Ref<VehicleController> vehicle;
    Ref<AudioSource> source;
    float slipStart = 0.25f;  // slip below this is silent
    float slipFull = 0.8f;    // full volume from here
    float minSpeed = 5.f;     // km/h

    static void bind(Binder<TyreSound>& b);

    void Start() override;
    void LateUpdate() override;
};

} // namespace cl
