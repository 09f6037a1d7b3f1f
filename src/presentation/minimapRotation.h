#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Keeps the minimap's overhead camera above the vehicle and turned with it, five times a
// second from 10 s into the level; its height and tilt stay as authored.
class minimapRotation : public Component {
public:
    Ref<GameObject> targetTransform;
    Ref<GameObject> playerTransform;

    static void bind(Binder<minimapRotation>& b);

    void player();
    // With an object: follow its heading from now on (and start the repeating call). Without one
    // (the repeating call itself): place the camera.
    void followPlayerMini(GameObject* t);

    void Start() override;

private:
    void place();
};

} // namespace cl
