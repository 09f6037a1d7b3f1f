/*
 * Stops up to two sounds when a collider tagged "Player" enters the trigger; nothing here starts
 * them again.
 */
#include "props/cheeringSoundOff.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace cl {

void cheeringSoundOff::bind(Binder<cheeringSoundOff>& b) {
    b.field("cube1", &cheeringSoundOff::cube1).field("cube2", &cheeringSoundOff::cube2);
}

void cheeringSoundOff::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Each is checked on its own, so one unset sound does not spare the other.
    for (const Ref<AudioSource>* s : {&cube1, &cube2})
        if (AudioSource* a = s->get()) a->Stop();
}

} // namespace cl
