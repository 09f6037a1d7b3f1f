/*
 * Builds 16-bit clips from WAV data or from float samples, and resolves the clip values found in
 * scene files. On the file path, loadWav pulls the whole file into memory and parseWav validates
 * it before allocating a clip, so a failure yields null and an error text, not a half-filled clip.
 * fromSamples has no error path and corrects its input instead. decodeClip asks the engine's
 * AudioDevice for the clip rather than calling the loader itself.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace cl {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxRate = 384000;

// Assembles the value low byte first, so the result doesn't depend on host byte order or
// alignment: bytes 44 AC (hex) give 0xAC44, or 44100. The caller must already have checked that
// the bytes exist.
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) { return std::equal(p, p + 4, tag); }

// Accepts either slash as separator and cuts only the last extension: "sounds/a.b.wav" gives
// "a.b". A name whose only dot comes first, such as ".wav", is kept whole.
std::string stem(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file + ": cannot open the sound file (" +
                (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file") + ")";
        return nullptr;
    }
    // Plain stdio: it reports failures as values, where stream iterators may throw.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = file + ": cannot open the sound file";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end of the file and on an error, so the stream has to be asked
    // which it was before it is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = file + ": read error";
        return nullptr;
    }
    return parseWav(bytes, file, error);
}

std::shared_ptr<AudioClip> AudioClip::parseWav(const std::vector<std::uint8_t>& bytes, const std::string& file,
                                               std::string& error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
        error = file + ": " + what;
        return nullptr;
    };
    const size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (size < 12 || !tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) return fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    std::uint16_t channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;

    // The RIFF size field is often wrong in files from simple writers; the chunks themselves
    // are what must fit in the file.
    size_t at = 12;
    // Format and data chunks may come in either order, because they are checked against each other
    // only after the walk. Other chunks are skipped, and fewer than 8 trailing bytes are ignored.
    while (at + 8 <= size) {
        const std::uint8_t* chunk = b + at;
        const std::uint32_t len = u32(chunk + 4);
        // The loop condition keeps this subtraction from wrapping. With a chunk at offset 12 of a
        // 50-byte file, 30 bytes remain for its body.
        if (len > size - at - 8) {
            return fail("truncated (chunk '" + std::string(chunk, chunk + 4) + "' says " + std::to_string(len) +
                        " bytes, the file has " + std::to_string(size - at - 8) + ")");
        }
        const std::uint8_t* body = chunk + 8;
        if (tagIs(chunk, "fmt ")) {
            if (len < 16) return fail("format chunk too short");
            std::uint16_t tag = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            blockAlign = u16(body + 12);
            bits = u16(body + 14);
            if (tag == kFormatExtensible) {
                if (len < 40) return fail("extensible format chunk too short");
                tag = u16(body + 24);  // first two bytes of the sub-format GUID
            }
            if (tag != kFormatPcm) return fail("unsupported sample format " + std::to_string(tag) + " (only PCM)");
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            data = body;
            dataSize = len;
        }
        // A 5-byte body advances 8 + 5 + 1 = 14. If the final pad byte is absent, the offset lands
        // just past the end and the loop stops.
        at += 8 + size_t(len) + (len & 1u);  // chunks are padded to an even length
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (only mono or stereo)");
    if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples (only 8 or 16)");
    if (rate == 0 || rate > kMaxRate) return fail("sample rate " + std::to_string(rate) + " out of range");
    // Stereo 16-bit needs 2 * 16 / 8 = 4. As channels and bits are already known to be non-zero,
    // passing this check also keeps the modulo below from dividing by zero.
    if (blockAlign != channels * bits / 8) return fail("block size " + std::to_string(blockAlign) + " does not match the format");
    if (dataSize % blockAlign != 0) return fail("data is not a whole number of sample frames");
    if (dataSize == 0) return fail("no samples");

    // The constructor is private, so std::make_shared could not call it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = stem(file);
    clip->path_ = file;
    clip->channels_ = channels;
    clip->sampleRate_ = int(rate);
    // Counts individual samples, not frames; stereo stays interleaved.
    const size_t count = dataSize / (bits / 8);
    clip->samples_.resize(count);
    for (size_t n = 0; n < count; ++n) {
        // Shifts the 8-bit midpoint to zero and widens: 128 becomes 0, 0 becomes -32768 and 255
        // becomes 32512.
        clip->samples_[n] = bits == 8 ? std::int16_t((int(data[n]) - 128) * 256)  // 8-bit is unsigned
                                      : std::int16_t(u16(data + 2 * n));
    }
    error.clear();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, const std::vector<float>& samples, int channels,
                                                  int sampleRate) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels == 2 ? 2 : 1;
    clip->sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
    // Drops an incomplete last frame: 7 stereo values keep 6.
    const size_t count = samples.size() - samples.size() % size_t(clip->channels_);
    clip->samples_.resize(count);
    for (size_t n = 0; n < count; ++n) {
        // NaN would pass through the clamp, so non-finite values become silence first; infinity
        // therefore gives 0, not full scale.
        const float s = std::isfinite(samples[n]) ? std::clamp(samples[n], -1.f, 1.f) : 0.f;
        // The scale is symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
        clip->samples_[n] = std::int16_t(std::lround(s * 32767.f));
    }
    return clip;
}

// An empty return means success. Null clears the clip, while every error return leaves `out` as it
// was.
std::string decodeClip(const Value& v, std::shared_ptr<AudioClip>& out, LoadContext& c) {
    if (v.kind == Value::Kind::Null) {
        out = nullptr;
        return {};
    }
    if (v.kind != Value::Kind::String) return std::string("expected a clip path or null, got ") + Value::kindName(v.kind);
    if (!c.engine) return "clip '" + v.s + "': no engine to load it";
    std::string error;
    auto clip = AudioDevice::of(*c.engine).clip(v.s, error);
    if (!clip) return "clip '" + v.s + "': " + error;
    out = std::move(clip);
    return {};
}

} // namespace cl
