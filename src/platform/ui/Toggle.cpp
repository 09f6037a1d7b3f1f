/*
 * Holds the switch's binding and its one notifying setter, which clicks also go through.
 */
#include "platform/ui/Toggle.h"

namespace cl {

void Toggle::bind(Binder<Toggle>& b) {
    b.field("isOn", &Toggle::isOn).field("interactable", &Toggle::interactable).field("onValueChanged", &Toggle::onValueChanged);
    b.op("SetIsOn", &Toggle::SetIsOn)
        .op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .op("SetInteractable", &Toggle::SetInteractable);
}

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    // Stored before the event, so listeners already read the new state.
    isOn = on;
    onValueChanged.Invoke(Arg{isOn});
}

} // namespace cl
