/*
 * Checks that WAV bytes become clips with the right length and samples, that bad bytes are refused
 * with a message naming the file and the cause, and that scene files resolve clip paths to shared
 * clips. The parser cases describe a file in a WavLayout, turn it into bytes with makeWav and hand
 * those to AudioClip::parseWav, so they need nothing on disk. The shipped clips are read from the
 * content folder through loadWav. The scene cases run on an engine with a loopback device: read()
 * builds a scene from JSON text, and the engine adopts it before a source is played.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneLoader.h"
#include "platform/audio/AudioTestSupport.h"

using namespace cl;

namespace {

// Builds WAV bytes field by field, so each case can break exactly one thing.
struct WavLayout {
    // The defaults describe a valid file: 2205 frames at 22050 Hz last 0.1 s, and one 16-bit
    // channel takes 2 bytes a frame, so 4410 data bytes. The refusal cases start from these
    // values, so changing a default to something invalid would make them fail for the wrong
    // reason.
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t frames = 2205;
    bool extraChunk = false;   // an odd-sized chunk before the data, with its pad byte
    bool withFormat = true;
    bool withData = true;
    long cutBytes = 0;         // bytes chopped off the end
};

// Low byte first, as WAV stores its numbers, whatever the byte order of the host: 22050 is 0x5622
// and goes out as 0x22, 0x56.
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, std::uint16_t(v));
    put16(b, std::uint16_t(v >> 16));
}
// Copies exactly four characters without looking for a terminator, so t must hold at least four.
// That is why the "fmt " tag keeps its trailing space.
void putTag(std::vector<std::uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}

std::vector<std::uint8_t> makeWav(const WavLayout& w) {
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    put32(b, 0);  // patched below
    putTag(b, "WAVE");
    // Bytes per frame across all channels: 8-bit stereo gives 2 * 8 / 8 = 2, 24-bit mono gives 3.
    const std::uint16_t block = std::uint16_t(w.channels * w.bits / 8);
    if (w.withFormat) {
        putTag(b, "fmt ");
        put32(b, 16);
        put16(b, w.format);
        put16(b, w.channels);
        put32(b, w.rate);
        put32(b, w.rate * block);
        put16(b, block);
        put16(b, w.bits);
    }
    if (w.extraChunk) {
        putTag(b, "LIST");
        // The declared size leaves out the pad byte, so 3 is stated and 4 bytes follow. A reader
        // that skipped only 3 would start the next tag on the zero byte and never see "data".
        put32(b, 3);
        for (char ch : {'a', 'b', 'c', '\0'}) b.push_back(std::uint8_t(ch));
    }
    if (w.withData) {
        putTag(b, "data");
        const std::uint32_t size = w.frames * block;
        put32(b, size);
        // Byte i is i * 7 cut to 8 bits, so expected samples can be worked out by hand. In 8-bit
        // files the first byte is 0xFF instead, to reach the top of the unsigned range.
        for (std::uint32_t i = 0; i < size; ++i) b.push_back(std::uint8_t(i == 0 && w.bits == 8 ? 0xFF : i * 7));
    }
    // The RIFF size counts only what follows its own field, hence the 8 bytes less for tag and
    // size. It is taken before the cut, so a shortened file still promises its full length: with
    // cutBytes = 100 the default data chunk claims 4410 bytes and holds 4310.
    std::uint32_t riff = std::uint32_t(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    b.resize(size_t(long(b.size()) - w.cutBytes));
    return b;
}

TEST(AudioClipWav, GoodFilesLoadWithTheirLengthAndSamples) {
    struct Case {
        const char* what;
        WavLayout layout;
        int channels;
        float seconds;
    };
    WavLayout mono16;
    WavLayout stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 11025;
    stereo8.frames = 5512;
    WavLayout padded;
    padded.extraChunk = true;
    padded.frames = 441;
    padded.rate = 44100;
    const Case cases[] = {
        {"16-bit mono", mono16, 1, 0.1f},
        {"8-bit stereo", stereo8, 2, 5512.f / 11025.f},
        {"odd chunk before data", padded, 1, 0.01f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::parseWav(makeWav(c.layout), "sounds/good.wav", error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_NEAR(clip->length(), c.seconds, 1e-6f) << c.what;
        // The clip's name is the path without its folder and extension.
        EXPECT_EQ(clip->name(), "good") << c.what;
    }
    // 8-bit samples are unsigned around 128; 16-bit ones little-endian signed.
    std::string error;
    auto eight = AudioClip::parseWav(makeWav(stereo8), "a.wav", error);
    ASSERT_TRUE(eight);
    // 8-bit samples are widened to the 16-bit range: 0xFF becomes 127 * 256 = 32512, and the next
    // byte, 7, becomes -121 * 256 = -30976.
    EXPECT_EQ(eight->samples()[0], (0xFF - 128) * 256);
    EXPECT_EQ(eight->samples()[1], (7 - 128) * 256);
    auto sixteen = AudioClip::parseWav(makeWav(mono16), "b.wav", error);
    ASSERT_TRUE(sixteen);
    // Sample 1 is made of bytes 2 and 3, which hold 2 * 7 = 14 and 3 * 7 = 21, so 14 + 21 * 256 =
    // 5390.
    EXPECT_EQ(sixteen->samples()[1], std::int16_t(14 | (21 << 8)));
}

TEST(AudioClipWav, BadFilesAreRefusedNamingTheFile) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* mentions;
    };
    // Applies one change to a valid layout, so a refusal can be put down to that change.
    auto with = [](auto change) {
        WavLayout w;
        change(w);
        return makeWav(w);
    };
    // The garbage is 13 bytes, one more than the 12-byte RIFF/WAVE header, so its length alone
    // does not rule it out. "no samples" differs from "no data": the data chunk is there, with
    // size 0.
    const Case cases[] = {
        {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV file"},
        {"empty", {}, "not a WAV file"},
        {"truncated data", with([](WavLayout& w) { w.cutBytes = 100; }), "truncated"},
        {"float samples", with([](WavLayout& w) { w.format = 3; w.bits = 32; }), "unsupported sample format 3"},
        {"24-bit", with([](WavLayout& w) { w.bits = 24; }), "24-bit"},
        {"three channels", with([](WavLayout& w) { w.channels = 3; }), "3 channels"},
        {"zero rate", with([](WavLayout& w) { w.rate = 0; }), "sample rate 0"},
        {"no format", with([](WavLayout& w) { w.withFormat = false; }), "no format chunk"},
        {"no data", with([](WavLayout& w) { w.withData = false; }), "no data chunk"},
        {"no samples", with([](WavLayout& w) { w.frames = 0; }), "no samples"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(AudioClip::parseWav(c.bytes, "sounds/bad.wav", error)) << c.what;
        EXPECT_NE(error.find("sounds/bad.wav"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::loadWav("/nonexistent/horn.wav", error));
    EXPECT_NE(error.find("/nonexistent/horn.wav"), std::string::npos) << error;
}

// The clips the game ships: present, in the agreed format, of a sensible length and size.
TEST(AudioShippedClips, EveryClipLoadsAsShortMono22kPcm) {
    struct Case {
        const char* file;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"indicator_tick.wav", 0.05f, 1.f}, {"light_click.wav", 0.01f, 0.5f}, {"horn.wav", 0.8f, 1.2f},
        {"parking_chime.wav", 0.3f, 2.f},   {"radio_0.wav", 0.5f, 3.f},       {"radio_1.wav", 0.5f, 3.f},
        {"radio_2.wav", 0.5f, 3.f},         {"radio_3.wav", 0.5f, 3.f},       {"radio_4.wav", 0.5f, 3.f},
        {"engine_start.wav", 0.5f, 3.f},    {"reverse_beep.wav", 0.2f, 2.f},  {"brake.wav", 0.2f, 2.f},
        {"wiper.wav", 0.3f, 3.f},           {"music_loop.wav", 7.5f, 8.5f},   {"win.wav", 0.5f, 4.f},
        {"click.wav", 0.01f, 0.3f},         {"engine_loop.wav", 0.9f, 1.f},   {"skid.wav", 0.9f, 1.1f},
        {"impact.wav", 0.3f, 1.f},          {"thud.wav", 0.1f, 0.5f},         {"music_calm.wav", 8.f, 9.f},
        {"music_lively.wav", 6.f, 8.f},
    };
    // The macro must expand to a string literal, because it is joined to the path at compile time.
    const std::string dir = COACHLINE_SOURCE_DIR "/content/sounds/";
    std::uintmax_t total = 0;
    std::vector<std::vector<std::int16_t>> radios;
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::loadWav(dir + c.file, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), 1) << c.file;
        EXPECT_EQ(clip->sampleRate(), 22050) << c.file;
        EXPECT_GE(clip->length(), c.minSeconds) << c.file;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.file;
        const auto size = std::filesystem::file_size(dir + c.file);
        // At 22050 Hz, 16-bit mono takes 44100 bytes a second, so even a 9 s clip needs about
        // 396900 bytes and stays under the 409600 allowed here.
        EXPECT_LT(size, 400u * 1024u) << c.file;
        total += size;
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // prefix test.
        if (std::string(c.file).rfind("radio_", 0) == 0) radios.push_back(clip->samples());
    }
    EXPECT_LT(total, 4u * 1024u * 1024u);
    // Compares each pair of radio clips once, so one recording copied under two names is caught.
    for (size_t a = 0; a < radios.size(); ++a)
        for (size_t b = a + 1; b < radios.size(); ++b) EXPECT_NE(radios[a], radios[b]) << "radio " << a << " and " << b;
}

class AudioClipScenes : public test::LoopbackAudio {
protected:
    // Clears the last message first, so error describes this call alone. The caller owns the
    // returned scene; it is null when the text is refused.
    std::unique_ptr<Scene> read(const std::string& text) {
        error.clear();
        return readSceneText(e, text, "level.json", "level", 2, error);
    }
    std::string error;
};

TEST_F(AudioClipScenes, ASceneNamesClipsByPathAndEachFileLoadsOnce) {
    auto s = read(R"({"objects": [
      {"id": "horn", "components": [{"type": "AudioSource", "fields": {
         "clip": "sounds/horn.wav", "volume": 0.5, "loop": true, "spatialBlend": 1, "minDistance": 5}}]},
      {"id": "horn2", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/horn.wav"}}]},
      {"id": "none", "components": [{"type": "AudioSource", "fields": {"clip": null}}]}
    ]})");
    ASSERT_TRUE(s) << error;
    // The engine takes ownership here and s is empty afterwards, so the test goes on through the
    // returned reference.
    Scene& scene = e.adoptScene(std::move(s), true);
    auto* a = scene.findPath("horn")->GetComponent<AudioSource>();
    auto* b = scene.findPath("horn2")->GetComponent<AudioSource>();
    ASSERT_TRUE(a && a->clip);
    EXPECT_EQ(a->clip->name(), "horn");
    EXPECT_NEAR(a->clipLength(), 1.f, 0.05f);
    // Compares pointers, not contents: both sources must hold the very same clip object, and the
    // device must hand out that object again for the same path.
    EXPECT_EQ(a->clip, b->clip);
    EXPECT_EQ(a->clip, device->clip("sounds/horn.wav"));
    EXPECT_FLOAT_EQ(a->volume, 0.5f);
    EXPECT_TRUE(a->loop);
    EXPECT_EQ(scene.findPath("none")->GetComponent<AudioSource>()->clip, nullptr);
    a->Play();
    EXPECT_GT(listen().both(), 0.01);

    // A copy shares the asset.
    GameObject& copy = e.instantiate(a->gameObject());
    EXPECT_EQ(copy.GetComponent<AudioSource>()->clip, a->clip);
}

TEST_F(AudioClipScenes, AMissingOrMistypedClipStopsTheLoad) {
    struct Case {
        const char* clip;
        const char* mentions;
    };
    const Case cases[] = {
        {R"("sounds/nope.wav")", "sounds/nope.wav"},
        {R"("scenes")", "scenes"},
        {"5", "expected a clip path"},
    };
    for (const Case& c : cases) {
        // The clip value is pasted into the JSON as it stands, so the string cases carry their own
        // quotes and 5 arrives as a number.
        auto s = read(std::string(R"({"objects": [{"id": "src", "components": [{"type": "AudioSource", "fields": {"clip": )") +
                      c.clip + "}}]}]}");
        EXPECT_FALSE(s) << c.clip;
        // The message must lead to the mistake: the scene file, the field, and the offending path
        // or the kind of value expected.
        EXPECT_NE(error.find("level.json"), std::string::npos) << error;
        EXPECT_NE(error.find("clip"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    // Asked directly, the device answers a missing file with null instead of an error text, and
    // the path can be found in the log.
    EXPECT_FALSE(device->clip("sounds/nope.wav"));
    EXPECT_TRUE(test::logMentions(e, "sounds/nope.wav"));
}

} // namespace
