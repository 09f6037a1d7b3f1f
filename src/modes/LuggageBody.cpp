/*
 * Stops a luggage piece from colliding with one chosen collider and clears its motion when a
 * rewind stops. Awake subscribes to the rewind event, and Start finds the body and the collider
 * pair. The event leads to KinematicIT, which does nothing while rbody is empty.
 */
#include "modes/LuggageBody.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rewind/Rewindable.h"

namespace cl {

void LuggageBody::bind(Binder<LuggageBody>& b) {
    b.field("rbody", &LuggageBody::rbody).field("_parentCol", &LuggageBody::_parentCol);
    b.op("KinematicIT", &LuggageBody::KinematicIT);
}

void LuggageBody::Awake() {
    // The recorder restores the piece first, then this call.
    if (auto* r = gameObject().GetComponent<Rewindable>())
        r->onRewindStopped.AddListener([self = Ref<LuggageBody>(this)](const Arg&) {
            if (LuggageBody* l = self.get()) l->KinematicIT();
        });
}

void LuggageBody::Start() {
    rbody = gameObject().GetComponent<Rigidbody>();
    // The root is read while the piece still hangs under its parent; once cut loose, the piece
    // would be its own root.
    if (!_parentCol) _parentCol = gameObject().root()->GetComponent<Collider>();
    Collider* own = gameObject().GetComponent<Collider>();
    if (own && _parentCol && &_parentCol->gameObject() != &gameObject())
        PhysicsWorld::of(engine()).IgnoreCollision(*own, *_parentCol);
}

void LuggageBody::KinematicIT() {
    // Despite the method's name the body is not made kinematic; only its linear velocity is
    // zeroed.
    if (rbody) rbody->setVelocity(glm::vec3(0.f));
}

} // namespace cl
