/*
 * Hides the effect at start, then on a hit by the player's object shows it and hides the barrel.
 */
#include "modes/explosionactive.h"

#include "platform/physics/Collision.h"

namespace cl {

void explosionactive::bind(Binder<explosionactive>& b) {
    b.field("barrel", &explosionactive::barrel).field("particle", &explosionactive::particle);
}

void explosionactive::Start() {
    if (particle) particle->SetActive(false);
}

void explosionactive::OnCollisionEnter(const Collision& c) {
    const GameObject* other = c.gameObject();
    if (!other || !other->compareTag("Player")) return;
    // Each reference is tested separately, so a missing one skips only its own step.
    if (particle) particle->SetActive(true);
    if (barrel) barrel->SetActive(false);
}

} // namespace cl
