/*
 * Turns physics callbacks into four authored events after a tag test on the other collider.
 * Trigger callbacks hand over the collider itself, while collision callbacks carry a pointer that
 * is tested for null first. No count of what is inside is kept, so every matching callback raises
 * its event.
 */
#include "modes/OnTriggerEvent.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace cl {

void OnTriggerEvent::bind(Binder<OnTriggerEvent>& b) {
    b.field("_OnTriggerEnter", &OnTriggerEvent::_OnTriggerEnter)
        .field("_OnTriggerExit", &OnTriggerEvent::_OnTriggerExit)
        .field("_OnCollisionEnter", &OnTriggerEvent::_OnCollisionEnter)
        .field("_OnCollisionExit", &OnTriggerEvent::_OnCollisionExit);
}

bool OnTriggerEvent::isPlayer(const Collider& other) const {
    // The tag is read from the collider's own object, not its root, so a child collider must carry
    // the tag itself.
    return other.gameObject().compareTag("Player") || other.gameObject().compareTag("Vehicle");
}

void OnTriggerEvent::OnTriggerEnter(Collider& other) {
    if (isPlayer(other)) _OnTriggerEnter.Invoke();
}

void OnTriggerEvent::OnTriggerExit(Collider& other) {
    if (isPlayer(other)) _OnTriggerExit.Invoke();
}

void OnTriggerEvent::OnCollisionEnter(const Collision& c) {
    if (c.collider && isPlayer(*c.collider)) _OnCollisionEnter.Invoke();
}

void OnTriggerEvent::OnCollisionExit(const Collision& c) {
    if (c.collider && isPlayer(*c.collider)) _OnCollisionExit.Invoke();
}

} // namespace cl
