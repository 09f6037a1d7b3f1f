#pragma once
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Clickable.h"

namespace cl {

// An on/off switch. A click (release over the toggle that was pressed, as for a button) flips
// isOn. onValueChanged is raised with the new state (bool) whenever isOn changes, by a click or
// by SetIsOn; never by SetIsOnWithoutNotify, and never when the state stays the same.
class Toggle : public Clickable {
public:
    bool isOn = false;
    Event onValueChanged;

    static void bind(Binder<Toggle>& b);

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

protected:
    void OnClicked() override { SetIsOn(!isOn); }
};

} // namespace cl
