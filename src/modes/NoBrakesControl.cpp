/*
 * Watches the handbrake button and, while it is interactable, switches off both the brake and the
 * handbrake, which makes the following frames return early.
 */
#include "modes/NoBrakesControl.h"

#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/InputControl.h"

namespace cl {

void NoBrakesControl::bind(Binder<NoBrakesControl>& b) {
    b.field("_controller", &NoBrakesControl::_controller).field("_test", &NoBrakesControl::_test);
}

namespace {
// Gives null both for an index past the end and for an empty slot, so callers need a single test.
GameObject* control(GameControllerScript& gc, size_t i) { return i < gc.controls.size() ? gc.controls[i].get() : nullptr; }
} // namespace

void NoBrakesControl::Start() {
    if (!_controller) _controller = engine().FindObjectOfType<GameControllerScript>();
    if (_controller)
        if (GameObject* handbrake = control(*_controller, 4)) _test = handbrake->GetComponent<Button>();
}

void NoBrakesControl::Update() {
    if (!_controller || !_test || !_test->interactable) return;
    // Slot 1 is the brake and slot 4 the handbrake; disabling slot 4 is what ends the work until
    // something enables it again.
    for (size_t i : {size_t(1), size_t(4)})
        if (GameObject* o = control(*_controller, i)) {
            if (auto* b = o->GetComponent<Button>()) b->interactable = false;
            if (auto* in = o->GetComponent<InputControl>()) in->setEnabled(false);
        }
}

} // namespace cl
