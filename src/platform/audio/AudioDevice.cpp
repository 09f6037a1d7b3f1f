/*
 * Drives OpenAL Soft for one engine: it opens an output, lends voices to sources, uploads clips
 * and brings OpenAL in step with game state at the end of each frame. A source registers itself,
 * acquires a voice, sets its parameters and starts a clip on it; update() calls back into each
 * source's sync, which feeds setVoice again. OpenAL source and buffer calls come after
 * makeCurrent, which returns false without a context, so they do nothing in Silent mode. Clips are
 * cached by path and kept, while OpenAL buffers are tied to weak references and deleted after
 * their clip.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"

namespace cl {

struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::vector<ALuint> freeVoices;  // reused last-in first-out
    std::vector<ALuint> voices;      // every voice made, for teardown
    // What each voice was last given: most sounds change little from frame to frame, and each
    // OpenAL call takes the library's lock.
    std::unordered_map<ALuint, std::array<float, 8>> applied;
    // Uploaded clips. Keyed by the clip's control block only to find it again; never iterated
    // for anything that reaches the game.
    std::map<std::weak_ptr<const AudioClip>, ALuint, std::owner_less<std::weak_ptr<const AudioClip>>> buffers;
};

namespace {

float clamp01(float v) { return v >= 0.f ? std::min(v, 1.f) : 0.f; }  // NaN reads as 0

} // namespace

AudioDevice& AudioDevice::of(Engine& e) {
    if (AudioDevice* d = e.service<AudioDevice>()) return *d;
    return install(e, Mode::Null);
}

AudioDevice& AudioDevice::install(Engine& e, Mode mode) {
    if (AudioDevice* d = e.service<AudioDevice>()) {
        if (d->requestedMode() != mode)
            e.log().line(std::string("Audio: device already open in ") + modeName(d->requestedMode()) +
                         " mode; keeping it (asked for " + modeName(mode) + ")");
        return *d;
    }
    AudioDevice& d = e.install(std::make_unique<AudioDevice>(e, mode));
    e.addEndOfFrameHook([&d] { d.update(); });
    return d;
}

// Matches against modeName, so both directions share one spelling; a new Mode must be added to
// this list and to that switch. On failure out is left untouched.
bool AudioDevice::parseMode(std::string_view text, Mode& out) {
    for (Mode m : {Mode::Default, Mode::Null, Mode::Loopback, Mode::Silent})
        if (text == modeName(m)) {
            out = m;
            return true;
        }
    return false;
}

const char* AudioDevice::modeName(Mode m) {
    switch (m) {
    case Mode::Default: return "default";
    case Mode::Null: return "null";
    case Mode::Loopback: return "loopback";
    case Mode::Silent: return "silent";
    }
    return "?";
}

AudioDevice::AudioDevice(Engine& e, Mode mode) : engine_(e), requested_(mode), mode_(mode), impl_(std::make_unique<Impl>()) {
    if (mode == Mode::Silent) return;
    std::vector<ALCint> attrs;
    if (mode == Mode::Null) {
        // OpenAL Soft reads the driver list once, at its first call; an explicit choice wins.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    if (mode == Mode::Loopback) {
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            impl_->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            if (open && impl_->render) impl_->device = open(nullptr);
        }
        // Plain stereo panning and no limiter, so rendered gains are exactly the sources' gains.
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                 ALC_FREQUENCY, kLoopbackRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE};
    } else {
        impl_->device = alcOpenDevice(nullptr);
    }
    // The attributes are key and value pairs that OpenAL reads up to the closing 0, so this line
    // must come after the others are set.
    attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE, 0});
    if (impl_->device) impl_->context = alcCreateContext(impl_->device, attrs.data());
    // Covers both a device that did not open and a context that could not be made. Device and
    // render are cleared so nothing later uses them, and requested_ keeps what was asked for.
    if (!impl_->context) {
        if (impl_->device) alcCloseDevice(impl_->device);
        impl_->device = nullptr;
        impl_->render = nullptr;
        mode_ = Mode::Silent;
        engine_.log().line(std::string("Audio: cannot open the ") + modeName(mode) +
                           " sound output; the game goes on without sound");
        return;
    }
    makeCurrent();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.f);
    alListenerf(AL_GAIN, master_);
}

// Order matters: owners drop their voice numbers first, voices are detached and deleted before the
// buffers, which OpenAL refuses to delete while a source holds them, and the context is released
// before it is destroyed.
AudioDevice::~AudioDevice() {
    // Sources normally leave with their scenes first; any left here lose their voices now.
    for (AudioSource* s : sources_) s->deviceGone();
    for (AudioListener* l : listeners_) l->deviceGone();
    if (!impl_->context) return;
    makeCurrent();
    for (ALuint v : impl_->voices) {
        alSourceStop(v);
        alSourcei(v, AL_BUFFER, 0);
    }
    if (!impl_->voices.empty()) alDeleteSources(ALsizei(impl_->voices.size()), impl_->voices.data());
    for (auto& [clip, buf] : impl_->buffers) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

bool AudioDevice::makeCurrent() const {
    if (!impl_->context) return false;
    // The current context is process-wide; two engines in one process each bring theirs back.
    if (alcGetCurrentContext() != impl_->context) alcMakeContextCurrent(impl_->context);
    return true;
}

void AudioDevice::setMasterVolume(float v) {
    master_ = clamp01(v);
    if (makeCurrent()) alListenerf(AL_GAIN, master_);
}

std::shared_ptr<AudioClip> AudioDevice::clip(const std::string& path, std::string& error) {
    error.clear();
    // The key is the path as given, so two spellings of one file are loaded and kept separately.
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    if (path.empty()) {
        error = "empty clip path";
        return nullptr;
    }
    std::string file;
    if (!resolveContentPath(engine_.config().contentRoot, path, file, error)) return nullptr;
    auto c = AudioClip::loadWav(file, error);
    if (!c) return nullptr;
    c->setPath(path);
    clips_[path] = c;
    return c;
}

std::shared_ptr<AudioClip> AudioDevice::clip(const std::string& path) {
    std::string error;
    auto c = clip(path, error);
    if (!c) engine_.log().line("Audio: " + error);
    return c;
}

std::vector<float> AudioDevice::renderLoopback(int frames) {
    if (mode_ != Mode::Loopback || !impl_->render || frames <= 0) return {};
    // Syncs first so that field changes made since the last frame are heard in these samples.
    update();
    makeCurrent();
    std::vector<float> out(size_t(frames) * 2);
    impl_->render(impl_->device, out.data(), frames);
    return out;
}

void AudioDevice::update() {
    glm::vec3 pos;
    glm::quat rot;
    listenerPose(pos, rot);
    // By index: a source's sync never adds or removes sources, but stays safe if it did.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->sync(pos, rot);
    if (!makeCurrent()) return;
    alListenerf(AL_GAIN, master_);
    // Runs after the syncs, where ended plays detach their buffers and drop their clips, so an
    // expired entry's buffer is no longer held by a voice. Clips in clips_ do not expire while the
    // device lives; this serves clips made elsewhere.
    for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
        if (it->first.expired()) {
            alDeleteBuffers(1, &it->second);
            it = impl_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioDevice::addSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioDevice::removeSource(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

void AudioDevice::addListener(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
    // Warns once for each spell with more than one listener; removeListener rearms the warning
    // when the count falls to one or none.
    if (listeners_.size() > 1 && !loggedListeners_) {
        loggedListeners_ = true;
        engine_.log().line("Audio: " + std::to_string(listeners_.size()) + " audio listeners are enabled; using the one on '" +
                           listeners_.front()->gameObject().name() + "'");
    }
}

void AudioDevice::removeListener(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
    if (listeners_.size() <= 1) loggedListeners_ = false;
}

// Writes both outputs even without a listener: the origin and the identity rotation. When the
// front listener leaves, the next in the list takes over.
void AudioDevice::listenerPose(glm::vec3& pos, glm::quat& rot) const {
    pos = glm::vec3(0.f);
    rot = glm::quat(1.f, 0.f, 0.f, 0.f);
    if (listeners_.empty()) return;
    const Transform& t = listeners_.front()->transform();
    pos = t.position();
    rot = t.rotation();
}

unsigned AudioDevice::acquireVoice() {
    if (!makeCurrent()) return 0;
    if (!impl_->freeVoices.empty()) {
        ALuint v = impl_->freeVoices.back();
        impl_->freeVoices.pop_back();
        return v;
    }
    // Clears any older error, which would otherwise be taken for a failure of alGenSources below.
    alGetError();
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR || v == 0) {
        if (!loggedVoices_) {
            // Logged once until a voice is released, so a crowded scene does not repeat the line
            // for each sound. The caller gets 0 and can keep its play state without output.
            loggedVoices_ = true;
            engine_.log().line("Audio: out of sound voices (" + std::to_string(impl_->voices.size()) +
                               " in use); further sounds are silent");
        }
        return 0;
    }
    alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);  // positions are given relative to the listener
    impl_->voices.push_back(v);
    return v;
}

// The stop detaches the buffer before the voice goes back for reuse. Release a voice once only: a
// second push would hand the same voice to two sounds.
void AudioDevice::releaseVoice(unsigned voice) {
    if (!voice || !makeCurrent()) return;
    stopVoice(voice);
    impl_->freeVoices.push_back(voice);
    loggedVoices_ = false;
}

void AudioDevice::setVoice(unsigned voice, const VoiceParams& p) {
    if (!voice || !makeCurrent()) return;
    // OpenAL wants distances and pitch in range, so odd values are replaced: a minDistance of 5
    // with a maxDistance of 3 gives 5 for both, and a NaN or zero pitch plays at 1.
    const float minD = std::isfinite(p.minDistance) && p.minDistance > 0.f ? p.minDistance : 1e-3f;
    const float maxD = std::isfinite(p.maxDistance) ? std::max(p.maxDistance, minD) : minD;
    const float gain = clamp01(p.gain);
    const float pitch = std::isfinite(p.pitch) && p.pitch > 0.f ? p.pitch : 1.f;
    const std::array<float, 8> now{gain, p.loop ? 1.f : 0.f, minD, maxD, pitch, p.position.x, p.position.y, p.position.z};
    // The entry stays when a voice is released and reused. It still holds true, as stopping a
    // source or changing its buffer alters none of these properties.
    const auto placed = impl_->applied.try_emplace(voice, now);
    const bool first = placed.second;  // a plain bool: clang 14 lambdas cannot capture a binding
    std::array<float, 8>& was = placed.first->second;
    // Each OpenAL call takes the context's lock: only what changed (a moving voice's position,
    // an engine's pitch) is given again.
    const auto changed = [&](size_t i) { return first || was[i] != now[i]; };
    if (changed(0)) alSourcef(voice, AL_GAIN, gain);
    if (changed(1)) alSourcei(voice, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (changed(2)) alSourcef(voice, AL_REFERENCE_DISTANCE, minD);
    if (changed(3)) alSourcef(voice, AL_MAX_DISTANCE, maxD);
    // With rolloff 1 the inverse model gives minD / distance: minD 2 heard from 8 away gives a
    // gain factor of 0.25.
    if (first) alSourcef(voice, AL_ROLLOFF_FACTOR, 1.f);
    if (changed(4)) alSourcef(voice, AL_PITCH, pitch);
    if (changed(5) || changed(6) || changed(7)) alSource3f(voice, AL_POSITION, p.position.x, p.position.y, p.position.z);
    was = now;
}

void AudioDevice::playVoice(unsigned voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds) {
    if (!voice || !clip || !makeCurrent()) return;
    const ALuint buf = bufferFor(clip);
    // OpenAL refuses a new buffer on a playing or paused source, so the voice is stopped first. If
    // the upload failed buf is 0, and the voice plays nothing while the source's own clock runs
    // on.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, ALint(buf));
    if (offsetSeconds > 0.f) alSourcef(voice, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(voice);
}

void AudioDevice::pauseVoice(unsigned voice) {
    if (voice && makeCurrent()) alSourcePause(voice);
}

void AudioDevice::resumeVoice(unsigned voice) {
    if (!voice || !makeCurrent()) return;
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a voice that is playing or has ended, so only a paused one is
    // touched.
    if (state == AL_PAUSED) alSourcePlay(voice);
}

void AudioDevice::stopVoice(unsigned voice) {
    if (!voice || !makeCurrent()) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
}

bool AudioDevice::voiceRendering(unsigned voice) const {
    if (!voice || !makeCurrent()) return false;
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

unsigned AudioDevice::bufferFor(const std::shared_ptr<AudioClip>& clip) {
    // The weak key keeps the clip's control block allocated, so a new clip cannot be mistaken for
    // an expired entry that is not yet swept.
    std::weak_ptr<const AudioClip> key = clip;
    if (auto it = impl_->buffers.find(key); it != impl_->buffers.end()) return it->second;
    ALuint buf = 0;
    alGetError();
    alGenBuffers(1, &buf);
    const auto& s = clip->samples();
    // OpenAL pans and attenuates mono buffers only; a stereo clip is heard without regard to its
    // position. The size is in bytes, two per sample.
    alBufferData(buf, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 ALsizei(s.size() * sizeof(std::int16_t)), clip->sampleRate());
    // One check covers both calls above. Nothing is stored on failure, so the next play of the
    // clip tries again and logs again.
    if (alGetError() != AL_NO_ERROR) {
        engine_.log().line("Audio: cannot upload clip '" + clip->name() + "'; it plays silently");
        alDeleteBuffers(1, &buf);
        return 0;
    }
    impl_->buffers.emplace(std::move(key), buf);
    return buf;
}

} // namespace cl
