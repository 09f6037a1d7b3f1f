#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Text;

// The pause panel's controls page: what each key does, as the front end maps them
// (Input::keyLegend), in two columns. Show fills and opens it (bound to the pause panel's
// Controls button), Hide closes it (its Back button); it closes with the pause panel too.
// Without a keyboard the keys column says so.
class ControlsPage : public Component {
public:
    Ref<GameObject> page;
    Ref<Text> actionsText;
    Ref<Text> keysText;
    std::string noKeyboard = "No keyboard: the on-screen buttons do it all";

    static void bind(Binder<ControlsPage>& b);

    void Show();
    void Hide();
    void OnDisable() override { Hide(); }
};

} // namespace cl
