#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Shows or hides one panel from a control's event: the menus' small pop-ups (a mode's levels,
// the way back from the free view) that no screen state of their own covers.
class PanelSwitch : public Component {
public:
    Ref<GameObject> panel;

    static void bind(Binder<PanelSwitch>& b);

    void Show();
    void Hide();
};

} // namespace cl
