#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Arena_CubeControls;

// The arena's sign, put away when the gate opens: `cube1` and `cube2` appear, and the sign's
// object goes 5 s later.
class textDeactivate : public Component {
public:
    Ref<Arena_CubeControls> flags;
    Ref<GameObject> cube1, cube2;

    static void bind(Binder<textDeactivate>& b);
    void Update() override;

private:
    bool leaving_ = false;
};

} // namespace cl
