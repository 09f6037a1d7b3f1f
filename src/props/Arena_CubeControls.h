#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Engine;

// The arena's marker counts, shared by every gate and cube of the engine (the engine keeps
// them, so two engines in one process never share them).
struct ArenaCounts {
    int green_count = 0;
    int blue_count = 0;
    static ArenaCounts& of(Engine& e);
};

// The arena gate: four green markers bring out the blue ones; four of each open the gate to
// the level's objective. Counts past four still open it: a marker counted twice (two colliders
// of the coach touching it in one step) must not lock the player out of the level.
class Arena_CubeControls : public Component {
public:
    Ref<GameObject> blueCubes;
    Ref<GameObject> objective;
    bool textDeactivate = false;

    static void bind(Binder<Arena_CubeControls>& b);
    void Start() override;
    void Update() override;
};

} // namespace cl
