#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cl {

class AudioClip;
class AudioListener;
class AudioSource;
class Engine;

// The engine's sound output on OpenAL Soft, one per engine (an engine service).
//
// The game's sources keep their own play state in unscaled game time, so what the game reads
// (isPlaying, time) is the same in every run of the same frames; OpenAL only renders it. At the
// end of every frame the device applies the frame's field values, positions and endings to
// OpenAL, after every behaviour has moved, so listener and sources are seen at one instant.
//
// If no output can be opened the device logs one line and goes on silently: sources still play,
// end and report their state exactly as with sound.
class AudioDevice {
public:
    enum class Mode {
        Default,   // the system's sound output (windowed game)
        Null,      // OpenAL Soft's null backend: mixes nothing audible (headless runner)
        Loopback,  // renders into memory on request (tests)
        Silent,    // no OpenAL at all; also what a device becomes when opening fails
    };
    static constexpr int kLoopbackRate = 44100;

    // The engine's device, installed on first use in Null mode when nothing chose one before.
    static AudioDevice& of(Engine& e);
    // Installs the device in this mode; if one is installed already it is kept (with a log line
    // when its mode differs), since live sources hold its voices.
    static AudioDevice& install(Engine& e, Mode mode);
    // "default", "null", "loopback" or "silent".
    static bool parseMode(std::string_view text, Mode& out);
    static const char* modeName(Mode m);

    AudioDevice(Engine& e, Mode mode);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Mode requestedMode() const { return requested_; }
    Mode mode() const { return mode_; }  // Silent if the requested output could not be opened
    bool hasOutput() const { return mode_ != Mode::Silent; }

    // The listener's gain, 0..1 (the game's sound switch and pause silence through it).
    void setMasterVolume(float v);
    float masterVolume() const { return master_; }

    // A clip by content path ("sounds/horn.wav"), loaded once and kept. Null with an error
    // naming the file when it cannot be read; the failure is not cached.
    std::shared_ptr<AudioClip> clip(const std::string& path, std::string& error);
    std::shared_ptr<AudioClip> clip(const std::string& path);  // logs the error

    // Loopback mode only: applies pending changes, then mixes `frames` sample frames and returns
    // them as interleaved stereo floats (left, right). Empty in other modes.
    std::vector<float> renderLoopback(int frames);

    // Brings OpenAL in step with the sources and the listener (run at the end of every frame).
    void update();

    // ---- used by AudioSource and AudioListener ----
    Engine& engine() const { return engine_; }
    void addSource(AudioSource* s);
    void removeSource(AudioSource* s);
    void addListener(AudioListener* l);
    void removeListener(AudioListener* l);
    // The pose sources are heard from: the first enabled listener, else the origin.
    void listenerPose(glm::vec3& pos, glm::quat& rot) const;

    // OpenAL voices (source names); 0 means "no voice" and every call below accepts it.
    unsigned acquireVoice();
    void releaseVoice(unsigned voice);
    struct VoiceParams {
        float gain = 1.f;
        bool loop = false;
        glm::vec3 position{0.f};  // relative to the listener, in OpenAL's axes
        float minDistance = 1.f;
        float maxDistance = 500.f;
        float pitch = 1.f;
    };
    void setVoice(unsigned voice, const VoiceParams& p);
    // Starts `clip` on the voice at `offsetSeconds` into it.
    void playVoice(unsigned voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds);
    void pauseVoice(unsigned voice);
    void resumeVoice(unsigned voice);
    void stopVoice(unsigned voice);  // and detaches the clip
    bool voiceRendering(unsigned voice) const;  // OpenAL's own state: playing

private:
    struct Impl;
    bool makeCurrent() const;
    unsigned bufferFor(const std::shared_ptr<AudioClip>& clip);

    Engine& engine_;
    Mode requested_;
    Mode mode_;
    float master_ = 1.f;
    std::unique_ptr<Impl> impl_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::vector<AudioSource*> sources_;      // in the order they first played: a stable order
    std::vector<AudioListener*> listeners_;  // in the order they were enabled
    bool loggedListeners_ = false;
    bool loggedVoices_ = false;
};

} // namespace cl
