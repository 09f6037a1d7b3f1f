/*
 * Holds the player's vehicle while a timeline plays. Entering the trigger makes the body
 * kinematic, schedules ReEnableVehicle for the timeline's length and starts the timeline;
 * ReEnableVehicle ends the timeline, frees the body and raises the event.
 */
#include "presentation/StopPlayerAndPlayCutscene.h"

#include "platform/anim/Timeline.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cl {

void StopPlayerAndPlayCutscene::bind(Binder<StopPlayerAndPlayCutscene>& b) {
    b.field("director", &StopPlayerAndPlayCutscene::director)
        .field("playerBody", &StopPlayerAndPlayCutscene::playerBody)
        .field("OnEndOfCutscene", &StopPlayerAndPlayCutscene::OnEndOfCutscene);
    b.op("ReEnableVehicle", &StopPlayerAndPlayCutscene::ReEnableVehicle);
}

void StopPlayerAndPlayCutscene::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The collider may belong to a child part, so the body is looked for on the root.
    playerBody = other.gameObject().root()->GetComponent<Rigidbody>();
    if (Rigidbody* body = playerBody.get()) body->isKinematic = true;
    else engine().log().line("StopPlayerAndPlayCutscene '" + gameObject().name() + "': the vehicle '" +
                             other.gameObject().root()->name() + "' has no rigid body to hold");
    Timeline* d = director.get();
    if (!d) engine().log().line("StopPlayerAndPlayCutscene '" + gameObject().name() + "': no director; releasing at once");
    // Without a director the delay is 0, and the event is still raised. The release depends on
    // this pending call firing although the object goes inactive below.
    Invoke("ReEnableVehicle", d ? float(d->duration()) : 0.f);
    if (d) d->Play();
    gameObject().SetActive(false);
}

void StopPlayerAndPlayCutscene::ReEnableVehicle() {
    if (Timeline* d = director.get()) {
        // The delay is counted apart from the timeline's clock, so the timeline is moved to its
        // end before it is stopped.
        d->setTime(float(d->duration()));
        d->Stop();
    }
    if (Rigidbody* body = playerBody.get()) body->isKinematic = false;
    OnEndOfCutscene.Invoke();
}

} // namespace cl
