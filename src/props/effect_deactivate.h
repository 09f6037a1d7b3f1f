#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Hides an effect (snow) when the player's vehicle enters the volume.
class effect_deactivate : public Component {
public:
    Ref<GameObject> snow;

    static void bind(Binder<effect_deactivate>& b);
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
