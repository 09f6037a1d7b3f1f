/*
 * Copies the lens's field of view onto the Camera beside it at each late update, if there is one.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace cl {

void VirtualCamera::bind(Binder<VirtualCamera>& b) { b.field("fieldOfView", &VirtualCamera::fieldOfView); }

void VirtualCamera::LateUpdate() {
    if (Camera* c = gameObject().GetComponent<Camera>()) c->fieldOfView = fieldOfView;
}

} // namespace cl
