/*
 * Moves a navigation agent from checkpoint to checkpoint with two repeating timers and no
 * per-frame update. One timer looks whether the agent has nearly arrived and then gives it the
 * next destination; the other sets its speed to zero or to `speed` from what a ray hits. They
 * share only the agent, so a halted car keeps its destination and goes on to it when the ray
 * clears.
 */
#include "traffic/NavigationScript.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cl {

void NavigationScript::bind(Binder<NavigationScript>& b) {
    b.field("checkPoints", &NavigationScript::checkPoints)
        .field("raycastPoint", &NavigationScript::raycastPoint)
        .field("speed", &NavigationScript::speed)
        .field("cpCounter", &NavigationScript::cpCounter);
    b.op("checkNextPoint", &NavigationScript::checkNextPoint).op("lookForObstacles", &NavigationScript::lookForObstacles);
}

void NavigationScript::Start() {
    InvokeRepeating("checkNextPoint", 2.5f, 1.f);
    InvokeRepeating("lookForObstacles", 0.f, 0.5f);
    cpCounter = 0;
    agent = Ref<NavAgent>(gameObject().GetComponent<NavAgent>());
    if (!agent) engine().log().line("NavigationScript on " + gameObject().name() + ": no NavAgent on the object");
    if (checkPoints.size() < 2)
        engine().log().line("NavigationScript on " + gameObject().name() + ": needs two checkpoints or more; it stays at the first");
    headFor(cpCounter);
    // From here on cpCounter names the checkpoint to head for next, not the one being driven to.
    cpCounter += 1;
}

// A missing checkpoint (too short a list, or one removed) is never read past the end.
void NavigationScript::headFor(int index) {
    NavAgent* a = agent.get();
    if (!a || index < 0 || size_t(index) >= checkPoints.size()) return;
    if (const GameObject* cp = checkPoints[size_t(index)].get()) a->SetDestination(cp->transform().position());
}

void NavigationScript::checkNextPoint() {
    const NavAgent* a = agent.get();
    if (!a || a->remainingDistance() >= kArrivedWithin) return;
    if (size_t(cpCounter) + 1 == checkPoints.size()) cpCounter = 0;
    // An empty list resets here too, and headFor then returns without setting a destination.
    if (size_t(cpCounter) >= checkPoints.size()) cpCounter = 0;  // one checkpoint: stay on it
    headFor(cpCounter);
    cpCounter += 1;
}

void NavigationScript::lookForObstacles() {
    NavAgent* a = agent.get();
    const GameObject* p = raycastPoint.get();
    if (!a || !p) return;
    RaycastHit hit;
    // A miss ends the test before `hit` is read, and a hit on anything but the player leaves the
    // car at speed.
    const bool player = PhysicsWorld::of(engine()).Raycast(p->transform().position(), -p->transform().right(),
                                                           kSensingRange, hit) &&
                        hit.collider && hit.collider->gameObject().compareTag("Player");
    a->SetSpeed(player ? 0.f : float(speed));
}

} // namespace cl
