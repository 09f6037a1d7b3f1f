#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Button;
class GameControllerScript;

// Reverses the driving inputs for the whole level through the vehicle's inverted-controls flag,
// set again on the next frame whenever something clears it.
class InvertedControls : public Component {
public:
    Ref<GameControllerScript> _controller;
    Ref<Button> _test;

    static void bind(Binder<InvertedControls>& b);
    void Start() override;
    void Update() override;
};

} // namespace cl
