#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Settings widgets for the steering scheme; the choice takes effect at the next level start.
class ToggleControls : public Component {
public:
    static void bind(Binder<ToggleControls>& b);
    void ButtonControls(bool on);
    void SteeringControls(bool on);
    void TiltControls(bool on);
};

} // namespace cl
