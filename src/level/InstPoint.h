#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Marks the spawn pose of the player's vehicle: its object's position and rotation.
class InstPoint : public Component {
public:
    static void bind(Binder<InstPoint>&) {}
};

} // namespace cl
