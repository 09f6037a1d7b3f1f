#pragma once
#include <string>
#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

// On an animator state: root motion is off while the animator is in that state, on otherwise.
class RootMotionOff : public Component, public AnimatorStateListener {
public:
    std::string state;  // the state carrying this behaviour

    static void bind(Binder<RootMotionOff>& b);
    void OnEnable() override;
    void OnDisable() override;
    void stateEntered(Animator& a, const std::string& name) override;
    void stateExited(Animator& a, const std::string& name) override;
};

} // namespace cl
