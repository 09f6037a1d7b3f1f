/*
 * Turns a wheel in the physics step by a stored speed, which a repeating call refreshes from the
 * parent's navigation agent.
 */
#include "props/WheelRotation.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"

namespace cl {

void WheelRotation::bind(Binder<WheelRotation>& b) {
    b.field("speed", &WheelRotation::speed);
    b.op("UpdateSpeed", &WheelRotation::UpdateSpeed);
}

// The bound `speed` applies until the first read, 2 s in.
void WheelRotation::Start() { InvokeRepeating("UpdateSpeed", 2.f, 0.5f); }

void WheelRotation::UpdateSpeed() {
    const GameObject* parent = gameObject().parent();
    // Without a parent or an agent the last speed stays.
    if (const NavAgent* a = parent ? parent->GetComponent<NavAgent>() : nullptr) speed = a->speed;
}

void WheelRotation::FixedUpdate() { transform().rotate(glm::vec3(speed, 0.f, 0.f)); }

} // namespace cl
