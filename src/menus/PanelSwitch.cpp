/*
 * Switches one assigned panel on or off through two operations registered by name; with no panel
 * set, both do nothing.
 */
#include "menus/PanelSwitch.h"

#include "platform/core/Engine.h"

namespace cl {

void PanelSwitch::bind(Binder<PanelSwitch>& b) {
    b.field("panel", &PanelSwitch::panel);
    b.op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() {
    if (panel) panel->SetActive(true);
}

void PanelSwitch::Hide() {
    if (panel) panel->SetActive(false);
}

} // namespace cl
