#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Turns its object about its own up axis: the menu's vehicle stand.
class Turntable : public Component {
public:
    float degreesPerSecond = 24.f;

    static void bind(Binder<Turntable>& b);

    void Update() override;
};

} // namespace cl
