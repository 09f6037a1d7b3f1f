#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// For trying a level: normal time, and the vehicle's engine on this object stopped.
class TestScript : public Component {
public:
    static void bind(Binder<TestScript>&) {}
    void Start() override;
};

} // namespace cl
