#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"

namespace cl {

// A sound asset: 16-bit PCM samples, mono or stereo, shared by every source that plays it.
// Immutable once made, so one clip may be played by many sources at once.
class AudioClip {
public:
    // Reads a RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo. On failure returns null and
    // an error that names the file and what is wrong with it.
    static std::shared_ptr<AudioClip> loadWav(const std::string& file, std::string& error);
    // Parses WAV bytes already in memory; `file` only names them in errors.
    static std::shared_ptr<AudioClip> parseWav(const std::vector<std::uint8_t>& bytes, const std::string& file,
                                               std::string& error);
    // A clip made in code; float samples (interleaved when stereo) are clamped to -1..1.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, const std::vector<float>& samples,
                                                  int channels, int sampleRate);

    const std::string& name() const { return name_; }   // file name without folder and extension
    const std::string& path() const { return path_; }   // as it was asked for; empty if made in code
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frames() const { return std::int64_t(samples_.size()) / channels_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    float length() const { return float(double(frames()) / double(sampleRate_)); }
    // The length in whole microseconds, rounded up so the last sample counts as played.
    std::int64_t lengthUs() const { return (frames() * 1000000 + sampleRate_ - 1) / sampleRate_; }

    void setPath(std::string p) { path_ = std::move(p); }

private:
    AudioClip() = default;
    std::string name_;
    std::string path_;
    int channels_ = 1;
    int sampleRate_ = 22050;
    std::vector<std::int16_t> samples_;
};

// Scene files name a clip by its content path ("sounds/horn.wav") or null for none; the clip is
// read through the engine's audio device, so one file is loaded once per engine.
std::string decodeClip(const Value& v, std::shared_ptr<AudioClip>& out, LoadContext& c);

template <>
struct Codec<std::shared_ptr<AudioClip>> {
    static std::string decode(const Value& v, std::shared_ptr<AudioClip>& out, LoadContext& c) {
        return decodeClip(v, out, c);
    }
    static Value encode(const std::shared_ptr<AudioClip>& clip) {
        if (!clip) return Value::null();
        return Value::text(clip->path().empty() ? clip->name() : clip->path());
    }
    static void copy(const std::shared_ptr<AudioClip>& s, std::shared_ptr<AudioClip>& d, const Remap&) { d = s; }
};

} // namespace cl
