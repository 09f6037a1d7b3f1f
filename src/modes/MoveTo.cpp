#include "modes/MoveTo.h"

namespace cl {

void MoveTo::bind(Binder<MoveTo>& b) { b.op("ParentTo", &MoveTo::ParentTo); }

void MoveTo::ParentTo(GameObject* _parent) {
    // No parent given: the object stays where it is.
    if (!_parent) return;
    transform().setParent(&_parent->transform(), false);
    transform().setLocalPosition(glm::vec3(0.f));
    transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

} // namespace cl
