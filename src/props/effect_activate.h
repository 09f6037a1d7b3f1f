#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Shows an effect (falling leaves) when the player's vehicle enters the volume.
class effect_activate : public Component {
public:
    Ref<GameObject> leaves;

    static void bind(Binder<effect_activate>& b);
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
