/*
 * Samples keyed position and rotation offsets and applies them to an object's local pose. Play
 * stores the rest pose and starts the clock, Update advances it by scaled frame time, and apply()
 * rebuilds the pose from the stored rest, so errors do not add up. Stop, also reached through
 * OnDisable, puts the rest pose back. The sampler sampleKeys keeps no playback state, so
 * ActorTrack can call it with its own keys and clock.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace cl {

void AnimationKey::bind(Binder<AnimationKey>& b) {
    b.field("time", &AnimationKey::time).field("position", &AnimationKey::position).field("rotation", &AnimationKey::rotation);
}

void AnimationClip::bind(Binder<AnimationClip>& b) {
    b.field("name", &AnimationClip::name).field("keys", &AnimationClip::keys).field("loop", &AnimationClip::loop);
}

namespace {
// quatFromEulerDegrees for a key's rotation, remembered in a small table keyed by the exact bits
// of the angles (-0 and 0 are equal numbers but may give different quaternions): playing clips
// sample their keys every frame, and each conversion costs six sines and cosines.
glm::quat keyRotation(const glm::vec3& degrees) {
    struct Entry {
        std::array<std::uint32_t, 3> bits{};
        glm::quat q{1.f, 0.f, 0.f, 0.f};
        bool set = false;
    };
    constexpr std::size_t kEntries = 256;  // a power of two
    // One table per thread, so no lock is needed. Two angles sharing a slot overwrite each other,
    // which costs a new conversion but not a wrong result, since the full bits are compared.
    static thread_local std::array<Entry, kEntries> table;
    std::array<std::uint32_t, 3> bits;
    std::memcpy(bits.data(), &degrees, sizeof bits);
    const std::uint32_t h = (bits[0] * 0x9E3779B1u) ^ (bits[1] * 0x85EBCA77u) ^ (bits[2] * 0xC2B2AE3Du);
    // The shift leaves 8 bits, just enough for 256 slots; a larger table would need a smaller
    // shift.
    Entry& e = table[(h >> 24) & (kEntries - 1)];
    if (!e.set || e.bits != bits) {
        e.bits = bits;
        e.q = quatFromEulerDegrees(degrees);
        e.set = true;
    }
    return e.q;
}
} // namespace

// Keys must be in ascending time order: the last one's time is taken as the length, and the scan
// stops at the first key not earlier than t. An empty list gives a zero offset and no rotation.
void sampleKeys(const std::vector<AnimationKey>& keys, bool loop, float t, glm::vec3& position, glm::quat& rotation) {
    position = glm::vec3(0.f);
    rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    if (keys.empty()) return;
    const float len = keys.back().time;
    // With a length of 2, t = 5 samples at 1. The length check keeps fmod from dividing by zero,
    // which would give NaN.
    if (loop && len > 0.f) t = std::fmod(std::max(t, 0.f), len);
    if (t <= keys.front().time) {
        position = keys.front().position;
        rotation = keyRotation(keys.front().rotation);
        return;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey &a = keys[i - 1], &b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        // Keys at 1 s and 3 s with t = 1.5 give u = 0.25.
        const float u = span > 0.f ? (t - a.time) / span : 1.f;
        position = glm::mix(a.position, b.position, u);
        rotation = glm::slerp(keyRotation(a.rotation), keyRotation(b.rotation), u);
        return;
    }
    // Past the last key its pose is held.
    position = keys.back().position;
    rotation = keyRotation(keys.back().rotation);
}

void Animation::bind(Binder<Animation>& b) {
    b.field("clips", &Animation::clips).field("playAutomatically", &Animation::playAutomatically);
    b.op("Play", &Animation::Play).op("Stop", &Animation::Stop);
}

const AnimationClip* Animation::find(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float Animation::speedOf(const std::string& name) const {
    auto it = speeds_.find(name);
    return it == speeds_.end() ? 1.f : it->second;
}

bool Animation::Play(const std::string& name) {
    if (!find(name)) {
        engine().log().line("Animation on " + gameObject().name() + ": no clip '" + name + "'");
        return false;
    }
    // Without this, the running clip's offset would be captured below as part of the new rest
    // pose.
    if (playing_) Stop();
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    current_ = name;
    time_ = 0.f;
    playing_ = true;
    // Shows the pose at time 0 at once, without waiting for the next Update.
    apply();
    return true;
}

bool Animation::ended() const {
    if (!playing_) return true;
    const AnimationClip* c = find(current_);
    // A clip without loop counts as ended at its last key although playing_ stays true, so its
    // final pose is held until Stop.
    return !c || (!c->loop && (c->keys.empty() || time_ >= c->keys.back().time));
}

void Animation::Stop() {
    if (!playing_) return;
    playing_ = false;
    transform().setLocalPosition(restPosition_);
    transform().setLocalRotation(restRotation_);
}

void Animation::Start() {
    if (!playAutomatically.empty()) Play(playAutomatically);
}

void Animation::Update() {
    if (!playing_) return;
    // At a speed of 0.25, a frame of 0.02 s advances the clip by 0.005 s.
    time_ += engine().time().deltaTime * speedOf(current_);
    apply();
}

void Animation::OnDisable() { Stop(); }

void Animation::apply() {
    const AnimationClip* c = find(current_);
    if (!c) return;
    glm::vec3 p;
    glm::quat r;
    c->sample(time_, p, r);
    transform().setLocalPosition(restPosition_ + restRotation_ * p);
    transform().setLocalRotation(restRotation_ * r);
}

} // namespace cl
