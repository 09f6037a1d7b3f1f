#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A lens over the Camera on the same object: each late frame step the Camera takes the lens's
// field of view, so behaviours that frame a shot set the lens and never fight over the camera.
class VirtualCamera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees

    static void bind(Binder<VirtualCamera>& b);

    void LateUpdate() override;
};

} // namespace cl
