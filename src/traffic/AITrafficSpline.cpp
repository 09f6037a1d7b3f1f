/*
 * Drives a traffic car along a spline by changing its follower's speed, and turns its wheels to
 * match. Trigger contacts with the player or a car ahead go into a blocker list, and a collision
 * with the player adds a timed hold. Both set the speed to zero, and resumeIfClear restores it
 * once the hold has ended and the list is empty. Start must run before that, as it records the
 * speed to return to.
 */
#include "traffic/AITrafficSpline.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/nav/SplineFollower.h"
#include "platform/nav/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace cl {

void AITrafficSpline::bind(Binder<AITrafficSpline>& b) {
    b.field("follower", &AITrafficSpline::follower)
        .field("wheels", &AITrafficSpline::wheels)
        .field("amountOfVehMo", &AITrafficSpline::amountOfVehMo)
        .field("shouldMove", &AITrafficSpline::shouldMove)
        .field("originalSpeed", &AITrafficSpline::originalSpeed);
    b.op("StopMovement", &AITrafficSpline::StopMovement)
        .op("CloseObject", &AITrafficSpline::CloseObject)
        .op("OpenObject", &AITrafficSpline::OpenObject)
        .op("RestartMovement", &AITrafficSpline::RestartMovement);
}

void AITrafficSpline::Start() {
    // The follower's own speed replaces any originalSpeed set through the bound field.
    if (SplineFollower* f = follower.get()) originalSpeed = f->followSpeed;
    else engine().log().line("AITrafficSpline on " + gameObject().name() + ": no follower");
}

void AITrafficSpline::Update() {
    const SplineFollower* f = follower.get();
    if (!shouldMove || !f) return;
    // The factor is degrees per unit travelled: 60 at speed 5 over 0.02 seconds turns the wheels 6
    // degrees. A stopped follower gives zero, so the wheels stop with the car.
    const float degrees = amountOfVehMo * engine().time().deltaTime * f->followSpeed;
    for (const Ref<GameObject>& w : wheels)
        if (GameObject* o = w.get()) o->transform().rotate(glm::vec3(degrees, 0.f, 0.f));
}

void AITrafficSpline::StopMovement() {
    if (SplineFollower* f = follower.get()) f->followSpeed = 0.f;
    held_ = true;
    // Dropping the pending restart makes the latest hit count: hits at 0 and 3 seconds release the
    // car at 8, not 5.
    CancelInvoke("RestartMovement");
    Invoke("RestartMovement", 5.f);
}

void AITrafficSpline::RestartMovement() {
    // The hold has to be lifted first, or resumeIfClear would return early. Remaining blockers
    // still keep the car stopped.
    held_ = false;
    resumeIfClear();
}

void AITrafficSpline::CloseObject() {
    shouldMove = false;
    // The follower is switched off but followSpeed is kept, so a car closed while stopped is still
    // stopped when reopened.
    if (SplineFollower* f = follower.get()) f->setEnabled(false);
    gameObject().SetActive(false);
}

void AITrafficSpline::OpenObject() {
    shouldMove = true;
    if (SplineFollower* f = follower.get()) f->setEnabled(true);
    gameObject().SetActive(true);
}

// Further along the way: on one closed path, less than half a lap in front (the fraction
// wraps at the start); otherwise by the share of each car's own path, as the cars are placed.
bool AITrafficSpline::isAhead(const AITrafficSpline& other) const {
    const SplineFollower* mine = follower.get();
    const SplineFollower* theirs = other.follower.get();
    if (!mine || !theirs) return false;
    const SplinePath* path = mine->path.get();
    if (path && path == theirs->path.get() && path->closed) {
        double gap = theirs->fraction() - mine->fraction();
        // From 0.9 to 0.1 the gap is -0.8, wrapped to 0.2, so the other car is ahead. Seen from
        // that car the gap is 0.8, which is behind.
        if (gap < 0.0) gap += 1.0;
        return gap > 0.0 && gap < 0.5;
    }
    return theirs->fraction() > mine->fraction();
}

void AITrafficSpline::OnTriggerEnter(Collider& other) {
    SplineFollower* f = follower.get();
    GameObject& o = other.gameObject();
    if (!f || &o == &gameObject() || other.isTrigger) return;
    bool blocks = false;
    if (o.compareTag("Traffic")) {
        // Only a car in front blocks. On a shared closed path two meeting cars therefore never
        // both wait for each other.
        if (const auto* car = o.GetComponent<AITrafficSpline>(); car && car != this && isAhead(*car)) blocks = true;
    }
    if (o.compareTag("Player")) blocks = true;
    if (!blocks) return;
    // Colliders are listed rather than objects, so a player with two colliders in the trigger
    // blocks until both have left.
    blockers_.emplace_back(&other);
    f->followSpeed = 0.f;
}

void AITrafficSpline::OnTriggerExit(Collider& other) {
    const GameObject& o = other.gameObject();
    if (!o.compareTag("Traffic") && !o.compareTag("Player")) return;
    // Entries whose collider no longer exists are dropped along with the one leaving.
    std::erase_if(blockers_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
    resumeIfClear();
}

void AITrafficSpline::OnCollisionEnter(const Collision& c) {
    if (const GameObject* o = c.gameObject(); o && o->compareTag("Player")) StopMovement();
}

void AITrafficSpline::resumeIfClear() {
    // A blocker that was removed or deactivated may never report an exit, so it is discarded here
    // and does not hold the car.
    std::erase_if(blockers_, [](const Ref<Collider>& c) { return !c || !c->isActiveAndEnabled(); });
    if (held_ || !blockers_.empty()) return;
    if (SplineFollower* f = follower.get()) f->followSpeed = originalSpeed;
}

} // namespace cl
