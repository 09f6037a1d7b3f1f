/*
 * Turns a held stop into a short sequence, then hands over to the final destination.
 * OnTriggerEnter records the vehicle's root and starts the hold, completed() launches the cutscene
 * and places the vehicle, and Update counts until the canvas, minimap and final destination are
 * switched on. velkCanvasDeactivate connects the last two steps. The object is destroyed by a
 * delayed RemoveStop, which has to come after that handover because the countdown runs in this
 * object's own Update.
 */
#include "objectives/subObjective.h"

#include <algorithm>

#include "objectives/subObjectiveAnimationActivate.h"
#include "platform/anim/ActorTrack.h"
#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/render/MinimapMarker.h"

namespace cl {

void subObjective::bind(Binder<subObjective>& b) {
    bindHold(b);
    b.field("Airport", &subObjective::Airport)
        .field("animationCamera", &subObjective::animationCamera)
        .field("minimap_projection", &subObjective::minimap_projection)
        .field("subObjective_minimap_projection", &subObjective::subObjective_minimap_projection)
        .field("final_distination", &subObjective::final_distination)
        .field("busDoorAnimationLeft", &subObjective::busDoorAnimationLeft)
        .field("velkCanvas", &subObjective::velkCanvas)
        .field("velkCanvasDeactivateTime", &subObjective::velkCanvasDeactivateTime)
        .field("busPosition", &subObjective::busPosition)
        .field("busRotation", &subObjective::busRotation)
        .field("script", &subObjective::script)
        .field("remove_pointers_activate", &subObjective::remove_pointers_activate)
        .field("busRoot", &subObjective::busRoot)
        .field("minimap", &subObjective::minimap)
        .field("doorOne", &subObjective::doorOne)
        .field("velkCanvasDeactivate", &subObjective::velkCanvasDeactivate)
        .field("velkCanvasDeactivateTimer", &subObjective::velkCanvasDeactivateTimer);
    b.op("getDoors", &subObjective::getDoors).op("RemoveStop", &subObjective::RemoveStop);
}

void subObjective::Start() {
    // Kept for later: completed() switches this object off and Update must switch the same one on
    // again.
    minimap = engine().FindWithTag("MiniMap");
    velkCanvasDeactivate = false;
    velkCanvasDeactivateTimer = 0.f;
    remove_pointers_activate = false;
    startChecks();
}

void subObjective::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag("Player")) {
        engine().log().line(o.tag());
        return;
    }
    // Recorded here because completed() receives no collider. The root is taken so that the whole
    // vehicle is moved, not just the child that touched the trigger.
    busRoot = o.root();
    // Further enter events, such as one from a second Player collider, start no new hold until the
    // vehicle has left.
    if (completedOnce_) return;
    // A stop marked for reversing asks for the bays' reverse-entry test.
    if (!reverseEntryOk(other)) return;
    startTimer = true;
}

void subObjective::OnTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    resetHold();
    completedOnce_ = false;
}

void subObjective::getDoors(GameObject* firstDoor) {
    GameObject* group = busDoorAnimationLeft.get();
    ActorTrack* track = group ? group->GetComponent<ActorTrack>() : nullptr;
    if (track) track->SetActor(firstDoor);
}

void subObjective::completed() {
    completedOnce_ = true;
    if (auto* mark = gameObject().GetComponent<MinimapMarker>()) mark->Hide();
    if (GameObject* s = parkingSign.get()) s->SetActive(false);
    if (GameObject* m = minimap.get()) m->SetActive(false);
    if (GameObject* c = animationCamera.get()) c->SetActive(true);
    if (Cutscene* c = Airport.get()) c->Play();
    velkCanvasDeactivate = true;
    if (GameObject* m = minimap_projection.get()) m->SetActive(true);
    if (GameObject* m = subObjective_minimap_projection.get()) m->SetActive(false);
    // Left set after this, so remove_arrowpointers sees it whichever of the two components updates
    // first.
    remove_pointers_activate = true;
    doorOne = engine().FindWithTag("door");
    // If no door was found the track gets a null actor and stays idle, while the cutscene plays
    // on.
    getDoors(doorOne.get());
    if (GameObject* bus = busRoot.get())
        bus->transform().setPositionAndRotation(busPosition, quatFromEulerDegrees(busRotation));
    // Gone 10 s later, but never before the controls are back.
    CancelInvoke("RemoveStop");
    // With the default of 5 the wait is max(10, 6) = 10 s; with 12 it is 13 s, one second past the
    // canvas time.
    Invoke("RemoveStop", std::max(10.f, float(velkCanvasDeactivateTime) + 1.f));
    startTimer = false;
    // Its seven-second count runs in its own Update, so it begins only once the component is
    // enabled.
    if (subObjectiveAnimationActivate* s = script.get()) s->setEnabled(true);
}

void subObjective::RemoveStop() { engine().destroy(gameObject()); }

void subObjective::Update() {
    // Has to come before the early return: the flag stays false until the hold completes, so the
    // hold would otherwise never advance.
    HoldBay::Update();
    if (!velkCanvasDeactivate) return;
    if (GameObject* c = velkCanvas.get()) c->SetActive(false);
    velkCanvasDeactivateTimer += engine().time().deltaTime;
    if (velkCanvasDeactivateTimer > float(velkCanvasDeactivateTime)) {
        if (GameObject* c = velkCanvas.get()) c->SetActive(true);
        if (GameObject* m = minimap.get()) m->SetActive(true);
        if (GameObject* f = final_distination.get()) f->SetActive(true);
        // Clearing the flag makes this restore happen once, and stops the line above from hiding
        // the canvas again.
        velkCanvasDeactivate = false;
        if (GameObject* c = animationCamera.get()) c->SetActive(false);
    }
}

} // namespace cl
