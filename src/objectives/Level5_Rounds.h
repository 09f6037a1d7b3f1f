#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A collectible cube of the arena course: the player's vehicle touching a cube tagged "green"
// or "blue" counts it for the arena gate and takes it away; any other cube stays.
class Level5_Rounds : public Component {
public:
    static void bind(Binder<Level5_Rounds>&) {}
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
