/*
 * Activates the linked object when a collider tagged "Player" enters the trigger; leaving the
 * trigger does not hide it again.
 */
#include "props/effect_activate.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace cl {

void effect_activate::bind(Binder<effect_activate>& b) { b.field("leaves", &effect_activate::leaves); }

void effect_activate::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameObject* o = leaves.get()) o->SetActive(true);
}

} // namespace cl
