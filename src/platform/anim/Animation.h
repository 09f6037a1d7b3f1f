#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// One key of a clip: at `time` seconds the object sits `position` metres from where the clip
// found it, turned by `rotation` (Euler degrees) from its rotation then.
struct AnimationKey {
    using IsRecordType = void;
    float time = 0.f;
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};

    static void bind(Binder<AnimationKey>& b);
};

// The pose offset at `t` seconds into a list of keys: interpolated linearly (rotation by
// slerp), held at the ends unless `loop` starts them over after the last key.
void sampleKeys(const std::vector<AnimationKey>& keys, bool loop, float t, glm::vec3& position, glm::quat& rotation);

// A named clip of keys; a looping clip starts over after its last key.
struct AnimationClip {
    using IsRecordType = void;
    std::string name;
    std::vector<AnimationKey> keys;
    bool loop = true;

    static void bind(Binder<AnimationClip>& b);

    void sample(float t, glm::vec3& position, glm::quat& rotation) const { sampleKeys(keys, loop, t, position, rotation); }
};

// Plays named clips of keyed local poses on its object, one at a time, relative to the pose the
// object had when the clip started, so a marker bobs about wherever it was placed. Each clip
// has its own playback speed (1 by default). Runs in scaled game time; stopping puts the
// object back where the clip found it.
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string playAutomatically;  // a clip played when the object starts; empty for none

    static void bind(Binder<Animation>& b);

    bool Play(const std::string& name);  // false (with a log line) for an unknown clip
    void Stop();
    bool isPlaying(const std::string& name) const { return playing_ && current_ == name; }
    // True once a clip that does not loop has come to its last key, or when none plays.
    bool ended() const;
    const std::string& current() const { return current_; }
    void SetSpeed(const std::string& name, float speed) { speeds_[name] = speed; }
    float speedOf(const std::string& name) const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    const AnimationClip* find(const std::string& name) const;
    void apply();

    bool playing_ = false;
    std::string current_;
    float time_ = 0.f;
    glm::vec3 restPosition_{0.f};
    glm::quat restRotation_{1.f, 0.f, 0.f, 0.f};
    std::map<std::string, float> speeds_;
};

} // namespace cl
