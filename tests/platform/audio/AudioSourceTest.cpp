/*
 * Checks what an AudioSource reports about its playing and what is really heard from it. Two
 * clocks run side by side: e.frame() and e.frames() move the play position and end clips, while
 * listen() and renderLoopback() draw output samples without moving that position. A typical test
 * makes a source, plays it, steps frames and then compares isPlaying() or time() with the measured
 * level. Transform, spatialBlend and pitch changes are followed by a frame before listening;
 * volume, mute and clip changes are checked without one. The last tests cover a device without
 * output, two engines in one process, and pitch.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/SoundMeasure.h"

using namespace cl;

namespace {

// 20 ms in microseconds, so 50 frames make one second; the frame counts below are worked out from
// this.
constexpr std::int64_t kFrameUs = 20000;

class AudioSourcePlay : public test::LoopbackAudio {
protected:
    // Only sets the source up; the test calls Play itself. The reference points into an object
    // held by the engine, so it must not be used once that object has been destroyed.
    AudioSource& makeSource(const std::string& name, std::shared_ptr<AudioClip> clip, float volume = 1.f) {
        GameObject& o = e.createObject(name);
        auto& s = o.AddComponent<AudioSource>();
        s.clip = std::move(clip);
        s.volume = volume;
        return s;
    }
};

TEST_F(AudioSourcePlay, OutputFollowsSourceVolumeMuteAndMasterVolume) {
    auto& s = makeSource("music", toneClip(2.f));
    // Looping keeps the tone going through all eight measurements, whatever the clip's length.
    s.loop = true;
    s.Play();
    const double full = listen().both();
    ASSERT_GT(full, 0.05) << "a playing clip must be heard";

    struct Case {
        float volume;
        bool mute;
        float master;
        double ratio;
    };
    const Case cases[] = {
        {0.5f, false, 1.f, 0.5}, {0.25f, false, 1.f, 0.25}, {1.f, false, 0.5f, 0.5},
        {1.f, false, 0.f, 0.0},  {1.f, true, 1.f, 0.0},     {3.f, false, 7.f, 1.0},  // clamped to 1
        {1.f, false, 1.f, 1.0},
    };
    for (const Case& c : cases) {
        s.volume = c.volume;
        s.mute = c.mute;
        device->setMasterVolume(c.master);
        // Levels are compared with the full-volume one, so the test does not depend on the
        // absolute output level. Volume 3 with master 7 must give ratio 1, since each is held to
        // 1.
        EXPECT_NEAR(listen().both() / full, c.ratio, 0.02) << "volume " << c.volume << " mute " << c.mute << " master " << c.master;
        EXPECT_TRUE(s.isPlaying());  // silence by volume is not stopping
    }
    EXPECT_FLOAT_EQ(device->masterVolume(), 1.f);
}

TEST_F(AudioSourcePlay, A3DSourceIsPannedAndAttenuatedFromTheListener) {
    GameObject& ear = e.createObject("Camera");
    ear.AddComponent<AudioListener>();
    auto& s = makeSource("horn", toneClip(2.f));
    s.loop = true;
    s.spatialBlend = 1.f;
    s.minDistance = 5.f;
    s.Play();

    struct Case {
        const char* what;
        glm::vec3 listenerAt;
        float listenerYaw;
        glm::vec3 sourceAt;
        int louder;  // +1 right, -1 left, 0 centred
    };
    // At yaw 0 the listener has +x on its right and +z ahead. With the listener at x = 10 the
    // source at x = 3 lies 7 to its left; the distance also lowers the level, but only the two
    // channels are compared.
    const Case cases[] = {
        {"on the right", {0, 0, 0}, 0.f, {3, 0, 0}, +1},
        {"on the left", {0, 0, 0}, 0.f, {-3, 0, 0}, -1},
        {"right, listener turned round", {0, 0, 0}, 180.f, {3, 0, 0}, -1},
        {"listener moved past it", {10, 0, 0}, 0.f, {3, 0, 0}, -1},
        {"straight ahead", {0, 0, 0}, 0.f, {0, 0, 3}, 0},
    };
    for (const Case& c : cases) {
        ear.transform().setPosition(c.listenerAt);
        ear.transform().setRotation(yawDegrees(c.listenerYaw));
        s.gameObject().transform().setPosition(c.sourceAt);
        // The frame carries the new positions to the device before anything is measured.
        e.frame(kFrameUs);
        const auto l = listen();
        if (c.louder > 0) {
            EXPECT_GT(l.right, 3 * l.left) << c.what;
        } else if (c.louder < 0) {
            EXPECT_GT(l.left, 3 * l.right) << c.what;
        } else {
            EXPECT_NEAR(l.left, l.right, 0.01 * l.both()) << c.what;
        }
    }

    // Full volume inside minDistance, then minDistance / distance.
    ear.transform().setPosition({0, 0, 0});
    ear.transform().setRotation(yawDegrees(0.f));
    s.gameObject().transform().setPosition({0, 0, 4});
    e.frame(kFrameUs);
    const double near = listen().both();
    s.gameObject().transform().setPosition({0, 0, 20});
    e.frame(kFrameUs);
    // 4 is within minDistance 5, so that level is the full one; at 20 the gain is 5 / 20 = 0.25.
    EXPECT_NEAR(listen().both() / near, 0.25, 0.02);

    // A 2D source ignores where it is.
    s.spatialBlend = 0.f;
    e.frame(kFrameUs);
    const auto flat = listen();
    // The source is still 20 away, so getting the near level back shows that distance no longer
    // counts.
    EXPECT_NEAR(flat.both() / near, 1.0, 0.02);
    EXPECT_NEAR(flat.left, flat.right, 0.01 * flat.both());
}

TEST_F(AudioSourcePlay, StopAndRemovingTheClipSilence) {
    // Five seconds is far longer than what is rendered here, so the silence cannot come from the
    // clip running out.
    auto& s = makeSource("a", toneClip(5.f));
    s.Play();
    ASSERT_GT(listen().both(), 0.05);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(listen().both(), 1e-4);

    // The level controller takes the music away by clearing the clip field.
    s.clip = toneClip(5.f);
    s.Play();
    ASSERT_GT(listen().both(), 0.05);
    s.clip = nullptr;
    // Clearing the field must count at once, with no Stop() and no frame in between.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(listen().both(), 1e-4);
    EXPECT_FLOAT_EQ(s.clipLength(), 0.f);
}

TEST_F(AudioSourcePlay, PlayStateFollowsTheClipLengthInUnscaledFrames) {
    auto& once = makeSource("once", toneClip(0.5f));
    auto& looping = makeSource("loop", toneClip(0.5f));
    looping.loop = true;
    EXPECT_FLOAT_EQ(once.clipLength(), 0.5f);
    EXPECT_FALSE(once.isPlaying());
    once.Play();
    looping.Play();
    e.time().timeScale = 0.f;  // a paused game: sounds go on
    // 24 frames make 0.48 s of the 0.5 s clip, so it is still playing. The 25th reaches the end,
    // which stops it and puts its position back to 0.
    e.frames(24, kFrameUs);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.48f, 1e-4f);
    e.frames(1, kFrameUs);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FLOAT_EQ(once.time(), 0.f);
    e.frames(100, kFrameUs);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), 0.f, 1e-4f);  // 2.5 s: five whole passes
    // OpenAL follows the game's account, not the other way round: the ended clip is silent
    // even though far less than its length has been rendered.
    looping.Stop();
    // The looping source is stopped first, so that any sound left could only come from the ended
    // clip.
    EXPECT_LT(listen().both(), 1e-4);

    // Play restarts from the start.
    once.Play();
    e.frames(20, kFrameUs);
    once.Play();
    e.frames(20, kFrameUs);
    EXPECT_TRUE(once.isPlaying());
    // Without the restart, 40 frames would make 0.8 s and the 0.5 s clip would be over.
    EXPECT_NEAR(once.time(), 0.4f, 1e-4f);
}

TEST_F(AudioSourcePlay, PauseHoldsThePlaceAndLoopOffLetsThePassFinish) {
    auto& s = makeSource("a", toneClip(0.5f));
    s.Play();
    e.frames(10, kFrameUs);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(listen().both(), 1e-4);
    // Two paused seconds must not count: the position stays at 0.2 s, and 15 more frames (0.3 s)
    // then finish the clip.
    e.frames(100, kFrameUs);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    EXPECT_GT(listen().both(), 0.05);
    e.frames(15, kFrameUs);
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.Play();
    e.frames(60, kFrameUs);  // 1.2 s: 0.2 s into the third pass
    s.loop = false;
    // From 0.2 s into the pass, 14 frames reach 0.48 s and one more reaches 0.5 s. Turning loop
    // off must neither cut the pass short nor start another.
    e.frames(14, kFrameUs);
    EXPECT_TRUE(s.isPlaying());
    e.frames(1, kFrameUs);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourcePlay, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    auto& s = makeSource("a", nullptr);
    // A one-shot needs no clip on the source and leaves the field null, yet isPlaying() counts it.
    s.PlayOneShot(toneClip(0.3f), 0.5f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.clip, nullptr);
    const double half = listen().both();
    EXPECT_GT(half, 0.02);
    // 16 frames are 0.32 s, just past the 0.3 s clip.
    e.frames(16, kFrameUs);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(listen().both(), 1e-4);
}

TEST_F(AudioSourcePlay, RemovingTheObjectStopsItsSound) {
    auto& s = makeSource("indicatorSound", toneClip(1.f));
    s.loop = true;
    s.Play();
    Ref<AudioSource> ref(&s);
    ASSERT_GT(listen().both(), 0.05);
    e.destroy(s.gameObject());
    // The reference is checked after a frame has followed destroy(), and by then it must be empty.
    e.frame(kFrameUs);
    EXPECT_FALSE(ref);
    EXPECT_LT(listen().both(), 1e-4);

    // Its voice goes back to the device: many short-lived sources never run out.
    for (int i = 0; i < 400; ++i) {
        auto& t = makeSource("s", toneClip(0.05f));
        t.Play();
        e.destroy(t.gameObject());
        e.frame(kFrameUs);
    }
    EXPECT_FALSE(test::logMentions(e, "out of sound voices"));
}

TEST_F(AudioSourcePlay, DisabledSourcesAreSilentAndPlayOnAwakeStartsOnEnable) {
    GameObject& o = e.createObject("bg");
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = toneClip(1.f);
    s.playOnAwake = true;
    // On an inactive object Play is refused with a log line and does not wait for later. What
    // starts the sound on activation is playOnAwake.
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(e.log().contains("AudioSource on 'bg' is disabled and cannot play"));
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(listen().both(), 1e-4);
}

// Without any sound output the game's view of its sounds is unchanged.
TEST(AudioSilentDevice, SourcesKeepTheirStateWithoutOutput) {
    Engine e;
    e.log().setEcho(false);
    registerAudioTypes(e.types());
    AudioDevice& d = AudioDevice::install(e, AudioDevice::Mode::Silent);
    EXPECT_FALSE(d.hasOutput());
    EXPECT_TRUE(d.renderLoopback(100).empty());
    d.setMasterVolume(-2.f);
    EXPECT_FLOAT_EQ(d.masterVolume(), 0.f);

    auto& s = e.createObject("horn").AddComponent<AudioSource>();
    s.clip = test::toneClip(0.1f);
    s.Play();
    s.PlayOneShot(test::toneClip(0.2f));
    EXPECT_TRUE(s.isPlaying());
    // 6 frames are 0.12 s, past the 0.1 s clip but not the 0.2 s one-shot; 5 more make 0.22 s and
    // end both.
    e.frames(6, kFrameUs);
    EXPECT_TRUE(s.isPlaying());  // the one-shot is longer
    e.frames(5, kFrameUs);
    EXPECT_FALSE(s.isPlaying());
    e.destroy(s.gameObject());
    e.frame(kFrameUs);

    // The first use with no device chosen installs one that works headless.
    Engine other;
    other.log().setEcho(false);
    EXPECT_NE(AudioDevice::of(other).requestedMode(), AudioDevice::Mode::Loopback);
    AudioDevice::Mode m;
    EXPECT_TRUE(AudioDevice::parseMode("loopback", m));
    EXPECT_EQ(m, AudioDevice::Mode::Loopback);
    EXPECT_FALSE(AudioDevice::parseMode("alsa", m));
}

} // namespace

namespace {

// Two engines in one process each hear only their own sources.
TEST_F(AudioSourcePlay, TwoEnginesKeepTheirSoundsApart) {
    Engine other;
    other.log().setEcho(false);
    registerAudioTypes(other.types());
    AudioDevice& otherDevice = AudioDevice::install(other, AudioDevice::Mode::Loopback);
    auto& quiet = other.createObject("quiet").AddComponent<AudioSource>();
    quiet.clip = toneClip(1.f);

    auto& loud = makeSource("loud", toneClip(1.f));
    loud.Play();
    quiet.volume = 0.5f;  // made after ours, so its context was the last one made current
    // Stepping the other engine just before listening to ours shows that each device works on its
    // own context, whichever was used last.
    other.frame(kFrameUs);
    EXPECT_GT(listen().both(), 0.05);
    auto rendered = otherDevice.renderLoopback(2048);
    // 2048 stereo frames are 4096 floats. The samples must be exactly zero, since even a faint
    // trace would mean sound leaking between the engines.
    ASSERT_EQ(rendered.size(), 4096u);
    for (float v : rendered) ASSERT_EQ(v, 0.f);

    quiet.Play();
    e.frame(kFrameUs);
    const double ours = listen().both();
    otherDevice.renderLoopback(1024);
    rendered = otherDevice.renderLoopback(4410);
    double sum = 0;
    for (float v : rendered) sum += double(v) * v;
    // Repeats the steps of listen() for the second device: a 1024-frame lead-in, then 4410 frames.
    // One RMS over all samples equals both(), which averages the squares of the two channels, so
    // the 0.5 comes from the volume alone.
    EXPECT_NEAR(std::sqrt(sum / double(rendered.size())) / ours, 0.5, 0.02);
}

} // namespace

TEST_F(AudioSourcePlay, PitchRaisesTheToneAndShortensThePlay) {
    // A 100 Hz hum, heard at 150 Hz when played half as fast again.
    std::vector<float> s(22050 * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.25f * std::sin(2.f * 3.14159265f * 100.f * float(i) / 22050.f);
    auto& src = makeSource("engine", AudioClip::fromSamples("hum", s, 1, 22050));
    src.loop = true;
    src.Play();
    device->renderLoopback(2048);
    EXPECT_NEAR(test::fundamentalHz(device->renderLoopback(8820), AudioDevice::kLoopbackRate), 100.0, 3.0);
    src.pitch = 1.5f;
    e.frame(kFrameUs);
    device->renderLoopback(2048);
    EXPECT_NEAR(test::fundamentalHz(device->renderLoopback(8820), AudioDevice::kLoopbackRate), 150.0, 5.0);

    // A 2 s clip at pitch 2 is over after 1 s of play, and its position runs twice as fast.
    auto& once = makeSource("once", toneClip(2.f));
    once.pitch = 2.f;
    once.Play();
    e.frames(25, kFrameUs);  // 0.5 s
    EXPECT_NEAR(once.time(), 1.f, 0.01f);
    // 51 frames in all are 1.02 s of play, or 2.04 s of clip at pitch 2, just past its end.
    e.frames(26, kFrameUs);
    EXPECT_FALSE(once.isPlaying());
}
