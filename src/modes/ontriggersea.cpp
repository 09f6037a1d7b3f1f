/*
 * Calls the controller's rewind offer when a collider tagged "Player" enters, and does nothing
 * without a controller.
 */
#include "modes/ontriggersea.h"

#include "level/GameControllerScript.h"
#include "platform/physics/Collider.h"

namespace cl {

void ontriggersea::bind(Binder<ontriggersea>& b) {
    b.field("GameControllerScript", &ontriggersea::GameControllerScript);
}

void ontriggersea::Start() {
    // The member hides the class of the same name, so the type needs the cl:: prefix here.
    if (!GameControllerScript) GameControllerScript = engine().FindObjectOfType<cl::GameControllerScript>();
}

void ontriggersea::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameControllerScript) GameControllerScript->rewindcavasfunction();
}

} // namespace cl
