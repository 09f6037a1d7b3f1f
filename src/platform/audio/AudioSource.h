#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioDevice;

// A sound emitter on a scene object.
//
// Play state is kept in the engine's unscaled time: a clip started at t plays until
// t + its length (for ever when looping), whatever the time scale, so sounds go on under a
// paused game (the game silences them with the master volume) and isPlaying gives the same
// answer in every run of the same frames. OpenAL follows that state and never leads it.
//
// Fields may be written directly by game code (clip, volume, loop, ...); changes reach the
// sound at the latest at the end of the frame. Changing `clip` stops what was playing.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.f;  // 0..1
    bool loop = false;
    // Plays the clip when the source becomes enabled. Off by default, so sources made in code
    // stay quiet until asked.
    bool playOnAwake = false;
    float minDistance = 1.f;    // full volume up to here, then falls off as minDistance / distance
    float maxDistance = 500.f;  // no further fall-off beyond
    float spatialBlend = 0.f;   // 0: heard as if at the listener (2D); 1: from the object (3D)
    bool mute = false;
    // Playback rate and pitch together, as a tape sped up: 2 plays an octave higher in half the
    // time. Clamped to kMinPitch..kMaxPitch; play positions follow it exactly.
    float pitch = 1.f;
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.f;

    AudioSource() = default;
    ~AudioSource() override;

    static void bind(Binder<AudioSource>& b);

    void Play();  // from the start
    void Stop();  // also stops one-shots
    void Pause();
    void UnPause();
    // Plays `c` once over whatever plays, at volume * volumeScale; the clip field is untouched.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.f);
    void setClip(std::shared_ptr<AudioClip> c);  // stops what was playing

    bool isPlaying() const;     // the clip or a one-shot is sounding (not while paused)
    bool isPaused() const { return paused_; }
    float clipLength() const;   // seconds; 0 without a clip
    float time() const;         // position in the clip, seconds; 0 when stopped

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the device at the end of every frame, with the listener's pose.
    void sync(const glm::vec3& listenerPos, const glm::quat& listenerRot);
    void deviceGone();

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        unsigned al = 0;             // OpenAL voice, 0 when none
        std::int64_t startUs = 0;    // unscaled time at which the clip's start would have played at
                                     // the applied pitch
        float scale = 1.f;           // one-shot volume scale
    };
    AudioDevice* device();
    std::int64_t nowUs() const;
    std::int64_t positionUs(const Voice& v) const;  // in the clip, at the applied pitch
    // A start time that puts the clip at `positionUs` now.
    std::int64_t startFor(std::int64_t positionUs) const;
    float effectivePitch() const;
    // Brings the play state up to now: endings, a changed clip, a changed loop flag.
    void refresh() const;
    void startVoice(Voice& v, float offsetSeconds);
    void applyVoice(const Voice& v, bool looping, const glm::vec3& relPos);
    glm::vec3 relativePosition(const glm::vec3& listenerPos, const glm::quat& listenerRot) const;
    void releaseAll();

    AudioDevice* device_ = nullptr;
    // Play state, brought up to date by the const queries as well.
    mutable Voice main_;
    mutable bool mainPlaying_ = false;  // started and not yet ended or stopped
    mutable bool appliedLoop_ = false;  // the loop flag the current play follows
    mutable float appliedPitch_ = 1.f;  // the pitch the voices' start times are reckoned at
    mutable std::vector<Voice> shots_;
    mutable std::vector<unsigned> finished_;  // voices whose sound ended, released at sync
    bool paused_ = false;
    std::int64_t pausedAtUs_ = 0;
};

} // namespace cl
