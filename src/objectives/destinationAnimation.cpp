/*
 * Runs the arrival scene from Start and ends it from Update. Start moves the vehicle, plays the
 * cutscene, turns on the camera and characters, and gives the doors it finds to the two tracks.
 * Update then keeps velkCanvas off until the timer runs out, and brings it back once. The flag
 * velkCanvasDeactivate links the two: Start sets it, and Update does nothing after clearing it.
 */
#include "objectives/destinationAnimation.h"

#include "platform/anim/ActorTrack.h"
#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"

namespace cl {

namespace {
// Skips a group that is unset or has no ActorTrack. A null actor is still passed on, which leaves
// the track idle.
void bindActor(const Ref<GameObject>& group, GameObject* actor) {
    if (ActorTrack* t = group ? group->GetComponent<ActorTrack>() : nullptr) t->SetActor(actor);
}
} // namespace

void destinationAnimation::bind(Binder<destinationAnimation>& b) {
    b.field("animationCharaters", &destinationAnimation::animationCharaters)
        .field("busPosition", &destinationAnimation::busPosition)
        .field("destination_cutscene", &destinationAnimation::destination_cutscene)
        .field("destinationAnimationCamera", &destinationAnimation::destinationAnimationCamera)
        .field("busDoorAnimationLeft", &destinationAnimation::busDoorAnimationLeft)
        .field("busDoorAnimationRight", &destinationAnimation::busDoorAnimationRight)
        .field("velkCanvas", &destinationAnimation::velkCanvas)
        .field("velkCanvasDeactivateTime", &destinationAnimation::velkCanvasDeactivateTime)
        .field("doorOne", &destinationAnimation::doorOne)
        .field("doorTwo", &destinationAnimation::doorTwo)
        .field("busRoot", &destinationAnimation::busRoot)
        .field("velkCanvasDeactivate", &destinationAnimation::velkCanvasDeactivate)
        .field("velkCanvasDeactivateTimer", &destinationAnimation::velkCanvasDeactivateTimer);
}

void destinationAnimation::getDoors(GameObject* firstDoor, GameObject* secondDoor) {
    bindActor(busDoorAnimationLeft, firstDoor);
    bindActor(busDoorAnimationRight, secondDoor);
}

void destinationAnimation::Start() {
    busRoot = engine().FindWithTag("Player");
    if (GameObject* bus = busRoot.get(); bus && busPosition) {
        const Transform& at = busPosition->transform();
        bus->transform().setPositionAndRotation(at.position(), at.rotation());
    } else {
        // Only logged: the rest of the sequence still runs, so the canvas is hidden and restored
        // as usual.
        engine().log().line("destinationAnimation '" + gameObject().name() + "': no vehicle tagged Player or no busPosition");
    }
    velkCanvasDeactivateTimer = 0.f;
    if (Cutscene* c = destination_cutscene.get()) c->Play();
    velkCanvasDeactivate = true;
    if (GameObject* c = destinationAnimationCamera.get()) c->SetActive(true);
    doorOne = engine().FindWithTag("LeftDoor");
    doorTwo = engine().FindWithTag("RightDoor");
    // Works after Play, because SetActor makes the track take the door's rest pose afresh.
    getDoors(doorOne.get(), doorTwo.get());
    if (GameObject* c = animationCharaters.get()) c->SetActive(true);
}

void destinationAnimation::Update() {
    if (!velkCanvasDeactivate) return;
    // Repeated every frame of the wait, so the canvas goes off again if something else shows it.
    if (GameObject* c = velkCanvas.get()) c->SetActive(false);
    velkCanvasDeactivateTimer += engine().time().deltaTime;
    // Strictly greater: with 5 s and frames of 0.5 s, the tenth frame reaches exactly 5.0 and the
    // canvas returns on the eleventh.
    if (velkCanvasDeactivateTimer > float(velkCanvasDeactivateTime)) {
        if (GameObject* c = velkCanvas.get()) c->SetActive(true);
        velkCanvasDeactivate = false;
        if (GameObject* c = destinationAnimationCamera.get()) c->SetActive(false);
    }
}

} // namespace cl
