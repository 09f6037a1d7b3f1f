/*
 * Keeps each sound's play state as a start time on the engine's unscaled clock and works out
 * positions and endings from it, with OpenAL only told what to do. refresh() is the core: it
 * brings pitch, loop, clip changes and endings up to now before a sound is started, paused,
 * queried or synced. Positions are reckoned at appliedPitch_, so start times and that value must
 * change together. The main sound keeps one voice between plays, while each one-shot takes its own
 * and gives it back when it ends.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace cl {

namespace {
float clamp01(float v) { return v >= 0.f ? std::min(v, 1.f) : 0.f; }  // NaN reads as 0
} // namespace

void AudioSource::bind(Binder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("mute", &AudioSource::mute)
        .field("pitch", &AudioSource::pitch)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() { releaseAll(); }

AudioDevice* AudioSource::device() {
    if (!device_) {
        device_ = &AudioDevice::of(engine());
        device_->addSource(this);
    }
    return device_;
}

// Time stands still while paused, so no sound ends or moves on until UnPause.
std::int64_t AudioSource::nowUs() const { return paused_ ? pausedAtUs_ : engine().time().unscaledTimeUs; }

float AudioSource::effectivePitch() const {
    return pitch >= kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;  // NaN reads as the minimum
}

// At pitch 2, one second of elapsed time puts the voice two seconds into the clip. A looping
// voice's position is not wrapped here and grows past the length.
std::int64_t AudioSource::positionUs(const Voice& v) const {
    const std::int64_t elapsed = nowUs() - v.startUs;
    return appliedPitch_ == 1.f ? elapsed : std::int64_t(double(elapsed) * double(appliedPitch_));
}

std::int64_t AudioSource::startFor(std::int64_t positionUs) const {
    return nowUs() - (appliedPitch_ == 1.f ? positionUs : std::int64_t(double(positionUs) / double(appliedPitch_)));
}

void AudioSource::refresh() const {
    if (const float p = effectivePitch(); p != appliedPitch_) {
        // Keep every voice where it is in its clip; only the rate from now on changes.
        const std::int64_t mainPos = mainPlaying_ ? positionUs(main_) : 0;
        // Positions must be read at the old pitch before appliedPitch_ changes below, or every
        // voice would jump in its clip.
        std::vector<std::int64_t> shotPos;
        shotPos.reserve(shots_.size());
        for (const Voice& v : shots_) shotPos.push_back(positionUs(v));
        appliedPitch_ = p;
        if (mainPlaying_) main_.startUs = startFor(mainPos);
        for (size_t i = 0; i < shots_.size(); ++i) shots_[i].startUs = startFor(shotPos[i]);
    }
    if (mainPlaying_) {
        const std::int64_t len = main_.clip->lengthUs();
        const std::int64_t elapsed = positionUs(main_);
        // A clip that ran out before loop was switched on stays ended, since this tests the old
        // flag first.
        if (clip != main_.clip || (!appliedLoop_ && elapsed >= len)) {
            mainPlaying_ = false;
            if (device_) device_->stopVoice(main_.al);
            main_.clip.reset();
        } else if (loop != appliedLoop_) {
            // Looping switched off mid-play: the pass under way finishes, as a listener expects.
            if (!loop) main_.startUs = startFor(elapsed % len);
            // For example, at pitch 1 a 2 s clip with 5 s elapsed has its start moved to 1 s ago,
            // so it ends 1 s from now. Switching loop on needs no move.
            appliedLoop_ = loop;
        }
    }
    for (size_t i = 0; i < shots_.size();) {
        if (positionUs(shots_[i]) >= shots_[i].clip->lengthUs()) {
            if (device_) device_->releaseVoice(shots_[i].al);
            shots_.erase(shots_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// The conjugate undoes the listener's unit rotation. The blend scales the offset toward the
// listener: an object 10 away at 0.5 is heard from 5 away, and at 0 from the listener itself.
glm::vec3 AudioSource::relativePosition(const glm::vec3& listenerPos, const glm::quat& listenerRot) const {
    const glm::vec3 local = glm::conjugate(listenerRot) * (transform().position() - listenerPos);
    // The engine's axes are right +x, up +y, forward +z; OpenAL's listener looks down -z.
    return clamp01(spatialBlend) * glm::vec3(local.x, local.y, -local.z);
}

void AudioSource::applyVoice(const Voice& v, bool looping, const glm::vec3& relPos) {
    if (!device_ || !v.al) return;
    AudioDevice::VoiceParams p;
    p.gain = mute ? 0.f : clamp01(volume) * clamp01(v.scale);
    p.loop = looping;
    p.position = relPos;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.pitch = appliedPitch_;
    device_->setVoice(v.al, p);
}

void AudioSource::startVoice(Voice& v, float offsetSeconds) {
    AudioDevice* d = device();
    glm::vec3 pos;
    glm::quat rot;
    d->listenerPose(pos, rot);
    // Parameters go first so the voice does not start with those of its last use. Only main_ may
    // loop, told apart by its address.
    applyVoice(v, &v == &main_ && appliedLoop_, relativePosition(pos, rot));
    d->playVoice(v.al, v.clip, offsetSeconds);
}

void AudioSource::Play() {
    refresh();
    // Empty clips are turned away because refresh and time take remainders by the length. Playing
    // nothing also stops one-shots and clears a pause.
    if (!clip || clip->lengthUs() <= 0) {
        Stop();
        return;
    }
    if (!gameObject().activeInHierarchy() || !enabled()) {
        engine().log().line("AudioSource on '" + gameObject().name() + "' is disabled and cannot play");
        return;
    }
    // Must precede startFor, which would otherwise count from the frozen pause time.
    UnPause();
    AudioDevice* d = device();
    if (!main_.al) main_.al = d->acquireVoice();
    main_.clip = clip;
    main_.startUs = startFor(0);
    main_.scale = 1.f;
    mainPlaying_ = true;
    appliedLoop_ = loop;
    startVoice(main_, 0.f);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    refresh();
    if (!c || c->lengthUs() <= 0) return;
    if (!gameObject().activeInHierarchy() || !enabled()) {
        engine().log().line("AudioSource on '" + gameObject().name() + "' is disabled and cannot play");
        return;
    }
    UnPause();
    Voice v;
    v.clip = c;
    // A voice of 0 is kept as well: the shot then runs and ends silently by the same clock.
    v.al = device()->acquireVoice();
    v.startUs = startFor(0);
    v.scale = volumeScale;
    shots_.push_back(v);
    startVoice(shots_.back(), 0.f);
}

void AudioSource::Stop() {
    if (device_) device_->stopVoice(main_.al);
    main_.clip.reset();
    mainPlaying_ = false;
    for (Voice& v : shots_)
        if (device_) device_->releaseVoice(v.al);
    shots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    refresh();
    pausedAtUs_ = engine().time().unscaledTimeUs;
    paused_ = true;
    if (!device_) return;
    device_->pauseVoice(main_.al);
    for (const Voice& v : shots_) device_->pauseVoice(v.al);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Moves the starts on by the time spent paused, so a voice paused at 3 s goes on from 3 s.
    const std::int64_t away = engine().time().unscaledTimeUs - pausedAtUs_;
    main_.startUs += away;
    for (Voice& v : shots_) v.startUs += away;
    paused_ = false;
    if (!device_) return;
    if (mainPlaying_) device_->resumeVoice(main_.al);
    for (const Voice& v : shots_) device_->resumeVoice(v.al);
}

// One-shots play on. Stopping here also catches a clip set away and back between two refreshes,
// which direct field writes would hide.
void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
    if (c != clip) {
        if (device_) device_->stopVoice(main_.al);
        main_.clip.reset();
        mainPlaying_ = false;
    }
    clip = std::move(c);
}

bool AudioSource::isPlaying() const {
    refresh();
    return !paused_ && (mainPlaying_ || !shots_.empty());
}

float AudioSource::clipLength() const { return clip ? clip->length() : 0.f; }

float AudioSource::time() const {
    refresh();
    if (!mainPlaying_) return 0.f;
    std::int64_t pos = positionUs(main_);
    if (appliedLoop_) pos %= main_.clip->lengthUs();
    return float(double(pos) * 1e-6);
}

void AudioSource::Awake() { device(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// A disabled or inactive source is silent; enabling it again starts over (with playOnAwake).
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { releaseAll(); }

void AudioSource::sync(const glm::vec3& listenerPos, const glm::quat& listenerRot) {
    refresh();
    if (!device_ || (!mainPlaying_ && shots_.empty())) return;
    const glm::vec3 rel = relativePosition(listenerPos, listenerRot);
    if (mainPlaying_) applyVoice(main_, appliedLoop_, rel);
    for (const Voice& v : shots_) applyVoice(v, false, rel);
}

// Stop needs device_, so it is cleared last; the null then makes a second call, as from OnDestroy
// and later the destructor, do nothing.
void AudioSource::releaseAll() {
    if (!device_) return;
    Stop();
    device_->releaseVoice(main_.al);
    main_.al = 0;
    device_->removeSource(this);
    device_ = nullptr;
}

// The device calls this while walking its source list, so it must not call removeSource or touch
// the voices.
void AudioSource::deviceGone() {
    device_ = nullptr;
    main_ = Voice{};
    mainPlaying_ = false;
    shots_.clear();
}

} // namespace cl
