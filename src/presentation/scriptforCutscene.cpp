/*
 * Plays one cutscene when a collider tagged "Player" enters the trigger and another when it
 * leaves; an unset cutscene is skipped.
 */
#include "presentation/scriptforCutscene.h"

#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace cl {

void scriptforCutscene::bind(Binder<scriptforCutscene>& b) {
    b.field("cutscene", &scriptforCutscene::cutscene).field("close", &scriptforCutscene::close);
}

void scriptforCutscene::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // No earlier play is recorded, so another entry calls Play again.
    if (Cutscene* c = cutscene.get()) c->Play();
}

void scriptforCutscene::OnTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (Cutscene* c = close.get()) c->Play();
}

} // namespace cl
