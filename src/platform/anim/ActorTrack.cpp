/*
 * Plays keyed offsets on a bound actor while the linked cutscene runs. LateUpdate captures the
 * actor's local pose on the first playing frame and rebuilds the pose from it each time, so
 * offsets do not pile up. SetActor and a stopped cutscene clear running_, which forces a new
 * capture.
 */
#include "platform/anim/ActorTrack.h"

#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"

namespace cl {

void ActorTrack::bind(Binder<ActorTrack>& b) {
    b.field("cutscene", &ActorTrack::cutscene).field("actor", &ActorTrack::actor).field("keys", &ActorTrack::keys);
    b.op("SetActor", &ActorTrack::SetActor);
}

void ActorTrack::SetActor(GameObject* a) {
    actor = a;
    running_ = false;  // the new actor's rest pose is taken on the next frame the cutscene runs
}

void ActorTrack::LateUpdate() {
    const Cutscene* c = cutscene.get();
    GameObject* a = actor.get();
    if (!c || !a || !c->isPlaying()) {
        running_ = false;
        return;
    }
    Transform& t = a->transform();
    if (!running_) {
        restPosition_ = t.localPosition();
        restRotation_ = t.localRotation();
        running_ = true;
    }
    glm::vec3 p;
    glm::quat r;
    sampleKeys(keys, false, c->elapsed(), p, r);
    // Offsets follow the actor's own axes: at rest turned 90 degrees about y, a key of (1, 0, 0)
    // moves it by (0, 0, -1).
    t.setLocalPosition(restPosition_ + restRotation_ * p);
    t.setLocalRotation(restRotation_ * r);
}

} // namespace cl
