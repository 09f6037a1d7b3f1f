/*
 * Deactivates the linked object when a collider tagged "Player" enters the trigger; leaving the
 * trigger does not bring it back.
 */
#include "props/effect_deactivate.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace cl {

void effect_deactivate::bind(Binder<effect_deactivate>& b) { b.field("snow", &effect_deactivate::snow); }

void effect_deactivate::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* o = snow.get()) o->SetActive(false);
}

} // namespace cl
