/*
 * Stores the steering scheme picked in the settings under "Controls_Type": 0 for buttons, 1 for
 * steering, 2 for tilt.
 */
#include "level/ToggleControls.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"

namespace cl {

void ToggleControls::bind(Binder<ToggleControls>& b) {
    b.op("ButtonControls", &ToggleControls::ButtonControls)
        .op("SteeringControls", &ToggleControls::SteeringControls)
        .op("TiltControls", &ToggleControls::TiltControls);
}

void ToggleControls::ButtonControls(bool on) {
    // A call with false stores nothing, so a widget being switched off cannot overwrite the number
    // its neighbour has just written.
    if (on) engine().store().SetInt("Controls_Type", 0);
    engine().log().line("BUTTON ControlsGOT CALLED");
}

void ToggleControls::SteeringControls(bool on) {
    if (on) engine().store().SetInt("Controls_Type", 1);
    engine().log().line("SteeringControlsGOT CALLED");
}

void ToggleControls::TiltControls(bool on) {
    if (on) engine().store().SetInt("Controls_Type", 2);
    engine().log().line("TILTControlsGOT CALLED");
}

} // namespace cl
