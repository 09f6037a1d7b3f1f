#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioSource;
class Animator;

// Behaviours that follow an animator's states (the root-motion switch of a character).
class AnimatorStateListener {
public:
    virtual ~AnimatorStateListener() = default;
    virtual void stateEntered(Animator&, const std::string& /*state*/) {}
    virtual void stateExited(Animator&, const std::string& /*state*/) {}
};

// A back-and-forth sweep of the object's local rotation (a wiper, a swinging sign) with an
// optional looping sound. Enabled: sweeps and sounds; disabled: the sound stops and the object
// returns to the rotation it had when the sweep began.
class Animator : public Component {
public:
    std::string clip;                      // the clip's name, for authors and logs
    glm::vec3 rotationAxis{0.f, 0.f, 1.f};  // local axis of the sweep
    float rotationDegrees = 45.f;          // amplitude either side of the rest rotation
    float period = 1.5f;                   // seconds for one full back-and-forth
    Ref<AudioSource> sound;                // optional; loops while the sweep runs
    bool applyRootMotion = false;          // kept for authored data; the sweep has no root motion
    std::string state;                     // the state the animator is in; empty for none

    // Moves to another state: the listeners hear the old state left, then the new one entered.
    void SetState(const std::string& name);
    void addStateListener(AnimatorStateListener* l);
    void removeStateListener(AnimatorStateListener* l);

    static void bind(Binder<Animator>& b);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The sweep's angle in degrees at game time `timeUs`, for a sweep that began at `startUs`.
    float angleAt(std::int64_t timeUs) const;

private:
    glm::quat rest_{1.f, 0.f, 0.f, 0.f};
    std::int64_t startUs_ = 0;
    bool sweeping_ = false;
    std::vector<AnimatorStateListener*> listeners_;
};

} // namespace cl
