/*
 * Runs a timed parking check: a collider with desiredTag starts the hold on entry, Update adds up
 * frame time, and leaving resets it. These steps share startTimer, which is cleared before
 * completion is raised, so one hold completes once.
 */
#include "objectives/VehicleParkingPoint.h"

#include "objectives/ReverseEntry.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "signalling/LightController.h"

namespace cl {

void VehicleParkingPoint::Start() {
    timer = 0.f;
    startTimer = false;
}

bool VehicleParkingPoint::tagged(const Collider& c) const { return c.gameObject().tag() == desiredTag; }

void VehicleParkingPoint::OnTriggerEnter(Collider& other) {
    if (!tagged(other)) return;
    const float a = reverseEntryAngle(transform(), other.gameObject().transform());
    engine().log().line(angleText(a));
    if (reverseParking && !reverseEntryPasses(a)) {
        IncorrectParking.Invoke();
        return;
    }
    _OnParkingStart.Invoke();
    startTimer = true;
    // Looked up on the root, as the collider that entered may sit on a child of the vehicle.
    if (auto* lights = other.gameObject().root()->GetComponent<LightController>()) lights->playParkSound();
}

void VehicleParkingPoint::OnTriggerExit(Collider& other) {
    if (!tagged(other)) return;
    startTimer = false;
    timer = 0.f;
    _OnParkingFailed.Invoke();
}

void VehicleParkingPoint::Update() {
    if (!startTimer) return;
    timer += engine().time().deltaTime;
    // With a DelayTime of 0 the first Update after entry already completes.
    if (timer < DelayTime) return;
    startTimer = false;
    engine().log().line("Next Objective");
    _OnParkingComplete.Invoke();
    completed();
}

} // namespace cl
