/*
 * Checks the timeline's clip weights, its playback of transform, activation and animator tracks,
 * the messages for bad track data in scene files, and the camera's fly-through. Each test builds
 * an engine with a stepped clock, so time moves only when the test asks for frames. Weights and
 * easing are read at chosen times without playing, while playback tests start the component and
 * then advance game time. Values that follow from a clip's start, length and eases are compared
 * with numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/FlyThrough.h"
#include "platform/anim/Timeline.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"

using namespace cl;

namespace {

// A power of two per second, so 64 frames add up to exactly 1,000,000 us and times such as 0.5 s
// and 0.75 s fall on whole frames.
constexpr std::int64_t kFrameUs = 15625;  // 1/64 s

struct Rig {
    Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
    // Both sets of types are registered before anything is loaded, because scene text names
    // components and tracks by their type.
    Rig() {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        registerGameTypes(e.types());
    }
    // Adding a half before the cut to int rounds to the nearest frame: 0.75 s gives 48 frames.
    void seconds(double s) { e.frames(int(s * 64.0 + 0.5), kFrameUs); }
    static TimelineClip clip(float start, float duration, float easeIn = 0.f, float easeOut = 0.f) {
        TimelineClip c;
        c.start = start, c.duration = duration, c.easeIn = easeIn, c.easeOut = easeOut;
        return c;
    }
};

// The two vectors hold one entry per clip, in the order of the track.
struct WeightCase {
    const char* name;
    double time;
    std::vector<float> weights;
    std::vector<bool> playing;
};

// The first clip runs from 1 to 5 s and the second from 4 to 6 s, so they share the second from 4
// to 5. At 4.25 s a quarter of it is over and the weights are 0.75 and 0.25. At 2 s the first is
// halfway through its 2 s ease, and at 5.75 s the second is halfway through its last 0.5 s.
TEST(Timeline, ClipWeightsFollowEasesOverlapsAndHolds) {
    Rig r;
    auto& t = r.e.createObject("Director").AddComponent<Timeline>();
    TimelineTrack track;
    track.type = "activation";
    TimelineClip a = Rig::clip(1.f, 4.f, 2.f, 0.f);  // eases in over 2 s; the overlap eases it out
    // Holding gives full weight at 0.5 s, although the clip's own ease would begin from 0 at its
    // start.
    a.preExtrapolation = TimelineExtrapolation::Hold;
    TimelineClip b = Rig::clip(4.f, 2.f, 0.f, 0.5f);  // eased in by the overlap of 1 s
    b.postExtrapolation = TimelineExtrapolation::Hold;
    track.clips = {a, b};
    t.tracks = {track};
    const WeightCase cases[] = {
        {"before: the first clip holds", 0.5, {1.f, 0.f}, {true, false}},
        {"easing in", 2.f, {0.5f, 0.f}, {true, false}},
        {"full", 3.5, {1.f, 0.f}, {true, false}},
        {"overlap at a quarter", 4.25, {0.75f, 0.25f}, {true, true}},
        {"second alone", 5.2, {0.f, 1.f}, {false, true}},
        {"second easing out", 5.75, {0.f, 0.5f}, {false, true}},
        {"after: the last clip holds", 9.0, {0.f, 1.f}, {false, true}},
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto in = t.inputsAt(0, c.time);
        // Both clips have an entry at every time, including those at which one has no weight.
        ASSERT_EQ(in.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(in[i].valid);
            EXPECT_NEAR(in[i].weight, c.weights[i], 1e-5f) << "clip " << i;
            EXPECT_EQ(in[i].playing, c.playing[i]) << "clip " << i;
        }
    }
    // The end of the last clip, 4 + 2; holding it beyond that does not lengthen the timeline.
    EXPECT_DOUBLE_EQ(t.duration(), 6.0);
}

TEST(Timeline, PlaysInGameTimeStopsAtItsLengthAndDrivesTheBuiltInTracks) {
    Rig r;
    GameObject& door = r.e.createObject("Door");
    // Away from the origin, to show that the keys are offsets from where the door stood: x must
    // still be 2 while z moves.
    door.transform().setLocalPosition({2.f, 0.f, 0.f});
    GameObject& sign = r.e.createObject("Sign");
    sign.SetActive(false);
    GameObject& wiper = r.e.createObject("Wiper");
    Animator& anim = wiper.AddComponent<Animator>();
    auto& t = r.e.createObject("Director").AddComponent<Timeline>();
    TimelineTrack move, show, state;
    move.type = "transform";
    move.bound = &door;
    TimelineClip slide = Rig::clip(0.f, 2.f);
    // The slide ends at 2 s but the timeline runs to 3 s, so the door needs the hold to stay on
    // its last key for the final second.
    slide.postExtrapolation = TimelineExtrapolation::Hold;
    Value keys;
    std::string err;
    ASSERT_TRUE(parseValueText(R"([{"time": 0, "position": [0, 0, 0]}, {"time": 2, "position": [0, 0, 4], "rotation": [0, 90, 0]}])", keys, err)) << err;
    slide.data.value.set("keys", keys);
    move.clips = {slide};
    show.type = "activation";
    show.bound = &sign;
    show.clips = {Rig::clip(1.f, 0.5f)};
    state.type = "animator";
    state.bound = &wiper;
    // Open covers 0.5 to 1.5 s and Shut 1.5 to 3 s. The second clip ends last and so sets the
    // length of 3 s.
    TimelineClip open = Rig::clip(0.5f, 1.f), shut = Rig::clip(1.5f, 1.5f);
    open.data.value.set("state", Value::text("Open"));
    shut.data.value.set("state", Value::text("Shut"));
    state.clips = {open, shut};
    t.tracks = {move, show, state};
    // Time passes before the start to show that the timeline counts from Play() and not from the
    // engine's own zero.
    r.seconds(0.5);
    t.Play();
    EXPECT_TRUE(t.isPlaying());
    r.seconds(1.0);  // 1 s into the timeline
    // Halfway through the 2 s slide of 4 m. The sign's clip starts at exactly this moment, so its
    // first instant counts as inside.
    EXPECT_NEAR(door.transform().localPosition().z, 2.f, 1e-4f);
    EXPECT_NEAR(door.transform().localPosition().x, 2.f, 1e-4f);
    EXPECT_TRUE(sign.activeSelf());
    EXPECT_EQ(anim.state, "Open");
    // Paused game time holds the timeline.
    r.e.time().timeScale = 0.f;
    r.seconds(5.0);
    r.e.time().timeScale = 1.f;
    EXPECT_NEAR(t.time(), 1.0, 1e-9);
    // Now at 1.75 s: the sign's clip ended at 1.5 s and the second state began there.
    r.seconds(0.75);
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_EQ(anim.state, "Shut");
    // This would reach 3.75 s, but the timeline stops at 3 s and reports exactly its length, not
    // the overshoot.
    r.seconds(2.0);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_DOUBLE_EQ(t.time(), 3.0);
    // The held clip keeps the door on its last key: 4 m along, a quarter turn.
    EXPECT_NEAR(door.transform().localPosition().z, 4.f, 1e-4f);
    EXPECT_NEAR(door.transform().localEulerAngles().y, 90.f, 1e-3f);
}

TEST(Timeline, TransformEasingSlowsBothEndsOfTheClip) {
    Rig r;
    GameObject& prop = r.e.createObject("Prop");
    auto& t = r.e.createObject("Director").AddComponent<Timeline>();
    TimelineTrack move;
    move.type = "transform";
    move.bound = &prop;
    TimelineClip c = Rig::clip(0.f, 4.f);
    c.postExtrapolation = TimelineExtrapolation::Hold;
    Value keys;
    std::string err;
    ASSERT_TRUE(parseValueText(R"([{"time": 0, "position": [0, 0, 0]}, {"time": 4, "position": [8, 0, 0]}])", keys, err));
    c.data.value.set("keys", keys);
    c.data.value.set("easing", Value::text("easeInOut"));
    move.clips = {c};
    t.tracks = {move};
    // The eased share of the way is 3u^2 - 2u^3, with u the share of the clip's 4 s. At 1 s, u is
    // 0.25 and the share 0.1875 - 0.03125 = 0.15625, so x is 1.25 where even motion would give 2.
    // The values at 1 s and 3 s mirror each other, and 6 s lies past the end, where the hold keeps
    // x at 8.
    const std::pair<double, float> want[] = {{1.0, 8.f * 0.15625f}, {2.0, 4.f}, {3.0, 8.f * 0.84375f}, {6.0, 8.f}};
    for (auto [time, x] : want) {
        // Setting the time is followed by Evaluate() to pose the prop, as no frame runs here.
        t.setTime(time);
        t.Evaluate();
        EXPECT_NEAR(prop.transform().localPosition().x, x, 1e-4f) << "at " << time;
    }
    // Scrubbed, stopped and played again: the keys still count from where the prop first stood.
    t.Stop();
    t.Play();
    // Read without a frame in between, so Play() itself must pose the prop. A base taken afresh
    // from the last pose would give 8 here.
    EXPECT_NEAR(prop.transform().localPosition().x, 0.f, 1e-5f);
}

TEST(Timeline, SceneFilesNameKnownTrackTypesAndClipDataTheyCanUse) {
    Rig r;
    // Wraps the given track list in a scene of one object, so each case spells out only the part
    // it is about.
    auto load = [&](const std::string& tracks, std::string& error) {
        const std::string text = R"({"objects": [{"id": "t", "name": "Director", "components": [
            {"type": "Timeline", "fields": {"tracks": )" + tracks + "}}]}]}";
        return readSceneText(r.e, text, "cutscene.json", "cutscene", -1, error);
    };
    struct Case {
        const char* tracks;
        const char* error;  // a part of the message; empty: loads
    };
    const Case cases[] = {
        {R"([{"type": "SubtitleTrack", "clips": [{"start": 1, "duration": 3, "easeIn": 0.5, "data": {"text": "Hi"}}]}])", ""},
        {R"([{"type": "Subtitles", "clips": []}])", "unknown track type 'Subtitles'"},
        {R"([{"type": "SubtitleTrack", "clips": [{"duration": 2, "data": {"txt": "Hi"}}]}])", "not 'txt'"},
        {R"([{"type": "transform", "clips": [{"duration": 0}]}])", "a duration above 0"},
        {R"([{"type": "transform", "clips": [{"duration": 1, "data": {"easing": "bouncy"}}]}])", "easing"},
        {R"([{"type": "activation", "clips": [{"duration": 1, "postExtrapolation": "loop"}]}])", "\"none\" or \"hold\""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto s = load(c.tracks, error);
        // A case that expects no message is compared for equality, since a search for an empty
        // part would succeed whatever the error said.
        if (*c.error == 0) {
            EXPECT_EQ(error, "") << c.tracks;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The message must also name the file, so that whoever wrote the scene can find the
            // mistake.
            EXPECT_NE(error.find("cutscene.json"), std::string::npos) << error;
        }
    }
}

TEST(FlyThrough, FliesThePathAndAStartWithoutFullInitialisationDoesNotRestartIt) {
    Rig r;
    GameObject& cam = r.e.createObject("FlyCam");
    Camera& lens = cam.AddComponent<Camera>();
    // Switched off first, so that finding it on after the start shows the fly-through did it.
    lens.setEnabled(false);
    auto& fly = cam.AddComponent<FlyThrough>();
    // The times are counted from the start of the flight, so the middle pose is reached after 2 s
    // and the last after 4 s.
    fly.poses = {{0.f, {0.f, 10.f, 0.f}, yawDegrees(0.f)}, {2.f, {20.f, 10.f, 0.f}, yawDegrees(90.f)},
                 {4.f, {20.f, 10.f, 20.f}, yawDegrees(180.f)}};
    fly.StartFlyThrough(false);
    EXPECT_TRUE(lens.enabled());
    r.seconds(2.0);
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(20.f, 10.f, 0.f)), 1e-3f);
    fly.StartFlyThrough(false);  // the second start of the level controller: it carries on
    r.seconds(1.0);
    // 2 s before the second call and 1 s after it; a restart would show 1 here.
    EXPECT_NEAR(fly.elapsed(), 3.f, 1e-4f);
    // Full initialisation goes back to the first pose at once, before any frame has run.
    fly.StartFlyThrough(true);
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(0.f, 10.f, 0.f)), 1e-4f);
    r.seconds(10.0);  // rests on the last pose
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(20.f, 10.f, 20.f)), 1e-4f);
    // Stopping turns the lens off but leaves the camera where it is, and later frames no longer
    // move it.
    fly.StopFlyThrough();
    EXPECT_FALSE(lens.enabled());
    const glm::vec3 at = cam.transform().position();
    r.seconds(1.0);
    EXPECT_EQ(cam.transform().position(), at);
}

} // namespace
