#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;

// A boost pad: the player's vehicle entering it gets a push forward, a force of `speed` newtons
// along the vehicle's forward for one physics step.
class Quarrow : public Component {
public:
    Ref<GameObject> Car;
    int speed = 0;

    static void bind(Binder<Quarrow>& b);
    void Start() override;
    void Findcar();
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
