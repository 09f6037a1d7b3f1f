#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Button;
class GameControllerScript;

// Takes the brake and the handbrake away for the whole level: their buttons stay visible but
// cannot be used. Only the handbrake button is watched; whatever makes it usable again is undone
// on the next frame.
class NoBrakesControl : public Component {
public:
    Ref<GameControllerScript> _controller;
    Ref<Button> _test;

    static void bind(Binder<NoBrakesControl>& b);
    void Start() override;
    void Update() override;
};

} // namespace cl
