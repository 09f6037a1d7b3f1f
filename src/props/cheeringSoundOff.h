#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioSource;

// Silences two sounds when the player's vehicle enters the volume.
class cheeringSoundOff : public Component {
public:
    Ref<AudioSource> cube1, cube2;

    static void bind(Binder<cheeringSoundOff>& b);
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
