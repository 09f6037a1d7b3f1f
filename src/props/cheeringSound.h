#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioSource;

// A cheering crowd the player's vehicle switches on and off: each pass through the volume
// toggles the cheer; `soundactivate` is whether it plays (authored: from the start).
class cheeringSound : public Component {
public:
    Ref<AudioSource> cheering;
    bool soundactivate = false;

    static void bind(Binder<cheeringSound>& b);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
