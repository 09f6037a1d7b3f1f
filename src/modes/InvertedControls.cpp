/*
 * Finds the level's controller at start, then on each frame raises the inverted flag on whichever
 * vehicle that controller currently reports.
 */
#include "modes/InvertedControls.h"

#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace cl {

void InvertedControls::bind(Binder<InvertedControls>& b) {
    b.field("_controller", &InvertedControls::_controller).field("_test", &InvertedControls::_test);
}

void InvertedControls::Start() {
    if (!_controller) _controller = engine().FindObjectOfType<GameControllerScript>();
    // Slot 4 is read only when the list has at least five entries and that slot is filled;
    // otherwise _test keeps its value.
    if (_controller && _controller->controls.size() > 4 && _controller->controls[4])
        _test = _controller->controls[4]->GetComponent<Button>();
}

void InvertedControls::Update() {
    if (!_controller) return;
    // The vehicle is asked for anew each frame, so one that appears or is swapped later is covered
    // too.
    if (VehicleController* v = _controller->vehicle())
        if (!v->invertedControls) v->invertedControls = true;
}

} // namespace cl
