/*
 * Drives two looping sounds from a vehicle's state: the engine's pitch and volume, and the tyres'
 * volume. Start fills in missing references, then each LateUpdate reads the vehicle, sets the
 * source and starts or stops the loop as needed.
 */
#include "platform/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"

namespace cl {

namespace {

template <class Owner>
void findParts(Owner& self, Ref<VehicleController>& vehicle, Ref<AudioSource>& source) {
    // A reference that is already set is kept.
    if (!vehicle) vehicle = Ref<VehicleController>(self.gameObject().template GetComponentInParent<VehicleController>());
    if (!source) source = Ref<AudioSource>(self.gameObject().template GetComponent<AudioSource>());
}

// Where v lies between from and to, as 0 to 1: 0.525 between 0.25 and 0.8 gives 0.5. An empty or
// reversed range gives 0 and avoids dividing by zero.
float share(float v, float from, float to) { return to > from ? std::clamp((v - from) / (to - from), 0.f, 1.f) : 0.f; }

} // namespace

void EngineSound::bind(Binder<EngineSound>& b) {
    b.field("vehicle", &EngineSound::vehicle)
        .field("source", &EngineSound::source)
        .field("idlePitch", &EngineSound::idlePitch)
        .field("limiterPitch", &EngineSound::limiterPitch)
        .field("idleVolume", &EngineSound::idleVolume)
        .field("fullVolume", &EngineSound::fullVolume);
}

void EngineSound::Start() { findParts(*this, vehicle, source); }

void EngineSound::LateUpdate() {
    AudioSource* s = source.get();
    const VehicleController* v = vehicle.get();
    if (!s || !v) {
        // Logged once per component, not every frame.
        if (!warned_)
            engine().log().line("EngineSound on " + gameObject().name() + ": needs a VehicleController and an AudioSource");
        warned_ = true;
        return;
    }
    if (!v->engineRunning()) {
        if (s->isPlaying()) s->Stop();
        return;
    }
    const float revs = share(v->engineRpm(), v->idleRpm, v->limiterRpm);
    s->pitch = idlePitch + (limiterPitch - idlePitch) * revs;
    // The larger of load and 60% of the revs counts: at half revs and load 0.2 that is 0.3, so the
    // default volumes give 0.545.
    s->volume = idleVolume + (fullVolume - idleVolume) * std::max(v->engineLoad(), 0.6f * revs);
    // Pitch and volume are set first, so the loop starts at the right sound.
    if (!s->isPlaying()) {
        s->loop = true;
        s->Play();
    }
}

void TyreSound::bind(Binder<TyreSound>& b) {
    b.field("vehicle", &TyreSound::vehicle)
        .field("source", &TyreSound::source)
        .field("slipStart", &TyreSound::slipStart)
        .field("slipFull", &TyreSound::slipFull)
        .field("minSpeed", &TyreSound::minSpeed);
}

void TyreSound::Start() { findParts(*this, vehicle, source); }

void TyreSound::LateUpdate() {
    AudioSource* s = source.get();
    const VehicleController* v = vehicle.get();
    if (!s || !v) return;
    // Fades the squeal in with speed, forwards or in reverse: at the default minSpeed, 2.5 km/h
    // gives half. The 0.01 floor keeps the range from being empty when minSpeed is 0, which would
    // silence the tyres at every speed.
    const float moving = share(std::abs(v->forwardSpeedKmh()), 0.f, std::max(minSpeed, 0.01f));
    const float level = share(v->wheelSlip(), slipStart, slipFull) * moving;
    if (level <= 0.f) {
        if (s->isPlaying()) s->Stop();
        return;
    }
    s->volume = level;
    if (!s->isPlaying()) {
        s->loop = true;
        s->Play();
    }
}

} // namespace cl
