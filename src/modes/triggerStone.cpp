#include "modes/triggerStone.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cl {

void triggerStone::bind(Binder<triggerStone>& b) { b.field("SnowStone", &triggerStone::SnowStone); }

void triggerStone::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Fewer than three rocks release what there is; a rock without a body stays put.
    for (size_t i = 0; i < std::min<size_t>(3, SnowStone.size()); ++i)
        if (GameObject* rock = SnowStone[i].get())
            if (auto* rb = rock->GetComponent<Rigidbody>()) {
                rb->isKinematic = false;
                rb->WakeUp();
            }
}

} // namespace cl
