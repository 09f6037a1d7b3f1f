/*
 * Listens to the object's Animator while enabled, and switches root motion as the named state is
 * entered and left.
 */
#include "props/RootMotionOff.h"

namespace cl {

void RootMotionOff::bind(Binder<RootMotionOff>& b) { b.field("state", &RootMotionOff::state); }

void RootMotionOff::OnEnable() {
    if (auto* a = gameObject().GetComponent<Animator>()) a->addStateListener(this);
}

void RootMotionOff::OnDisable() {
    // Undoes OnEnable, so the animator is not left calling a disabled listener.
    if (auto* a = gameObject().GetComponent<Animator>()) a->removeStateListener(this);
}

void RootMotionOff::stateEntered(Animator& a, const std::string& name) {
    if (name == state) a.applyRootMotion = false;
}

void RootMotionOff::stateExited(Animator& a, const std::string& name) {
    // Leaving sets it to true whatever it was before entry.
    if (name == state) a.applyRootMotion = true;
}

} // namespace cl
