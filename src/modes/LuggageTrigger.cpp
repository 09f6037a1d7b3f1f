/*
 * Filters entering colliders by tag and, for luggage, calls the controller before raising the
 * authored event.
 */
#include "modes/LuggageTrigger.h"

#include "level/GameControllerScript.h"
#include "platform/physics/Collider.h"

namespace cl {

void LuggageTrigger::bind(Binder<LuggageTrigger>& b) {
    b.field("_OnTriggerEnter", &LuggageTrigger::_OnTriggerEnter).field("_controller", &LuggageTrigger::_controller);
}

// The search result replaces any controller set in the scene.
void LuggageTrigger::Start() { _controller = engine().FindObjectOfType<GameControllerScript>(); }

bool LuggageTrigger::isPlayer(const Collider& other) const { return other.gameObject().compareTag("Luggage"); }

void LuggageTrigger::OnTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    // A missing controller skips only the rewind offer; the authored event still runs.
    if (_controller) _controller->rewindcavasfunction();
    _OnTriggerEnter.Invoke();
}

} // namespace cl
