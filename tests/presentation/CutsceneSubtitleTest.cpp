/*
 * Runs the cutscene components frame by frame on a stepped clock and checks what they leave in the
 * scene. Subtitle clips are evaluated straight from a timeline into a Text. The trigger, end-event
 * and zone tests build their objects first and then let simulated time pass, so play state,
 * counters and log lines are read after a known number of frames. Rig carries the engine and the
 * clock helpers, and TriggerRig adds a vehicle that already stands in a trigger.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/anim/Cutscene.h"
#include "platform/anim/Timeline.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "presentation/StopPlayerAndPlayCutscene.h"
#include "presentation/SubtitleDataPlayable.h"
#include "presentation/TimelineEndEvent.h"
#include "presentation/scriptforCutscene.h"

using namespace cl;

namespace {

// 64 of these make exactly 1,000,000 us, so whole and quarter seconds fall on frame boundaries and
// times can be compared exactly.
constexpr std::int64_t kFrameUs = 15625;  // 1/64 s

// The constructor registers both sets of types before a test can create an object or add a
// component.
struct Rig {
    Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
    Rig() {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        registerGameTypes(e.types());
    }
    // Rounds to the nearest whole frame: 0.25 s gives int(16.5) = 16 frames, 12.5 s gives 800. The
    // half added before the cut suits positive times.
    void seconds(double s) { e.frames(int(s * 64.0 + 0.5), kFrameUs); }
    // Counts lines equal to the whole text, over everything logged since the engine started, so a
    // longer line that merely contains it does not count.
    int logCount(const std::string& line) {
        const auto& l = e.log().lines();
        return int(std::count(l.begin(), l.end(), line));
    }
    // Fills the clip through its data value rather than through a SubtitleDataPlayable, with the
    // colour as an array of four numbers in red, green, blue, alpha order.
    static TimelineClip subtitle(float start, float duration, const std::string& text, glm::vec4 color) {
        TimelineClip c;
        c.start = start;
        c.duration = duration;
        c.data.value.set("text", Value::text(text));
        Value col = Value::array();
        for (int i = 0; i < 4; ++i) col.items.push_back(Value::number(color[i]));
        c.data.value.set("color", col);
        return c;
    }
    Timeline& timeline(const std::string& name, float length) {
        auto& t = e.createObject(name).AddComponent<Timeline>();
        t.length = length;
        return t;
    }
};

struct SubtitleCase {
    const char* name;
    float time;
    const char* text;
    glm::vec4 color;
};

// The expected values follow one rule: a clip shows above weight 0.5, with its alpha scaled by 2 *
// weight - 1. At 0.75 that is 0.5 * 0.9 = 0.45; at 3.7 s the second clip weighs 0.7, giving 0.4 *
// 0.5 = 0.2.
TEST(SubtitleTrack, FadesTextWithTheClipWeights) {
    Rig r;
    GameObject& label = r.e.createObject("Subtitle");
    Text& text = label.AddComponent<Text>();
    Timeline& t = r.timeline("Director", 10.f);
    TimelineTrack track;
    track.type = "SubtitleTrack";
    track.bound = &label;
    // One clip easing in over its first second, then a second overlapping the first's last second.
    TimelineClip a = Rig::subtitle(0.f, 4.f, "Hold on tight", {1.f, 0.8f, 0.2f, 0.9f});
    // Must be set before the next line, because the track takes a copy of the clip, as the
    // timeline later does of the track.
    a.easeIn = 1.f;
    track.clips = {a, Rig::subtitle(3.f, 4.f, "Here we go", {0.2f, 0.6f, 1.f, 0.5f})};
    t.tracks = {track};
    const SubtitleCase cases[] = {
        {"weight 0.4 easing in: nothing yet", 0.4f, "", {0.f, 0.f, 0.f, 0.f}},
        {"weight 0.75: text at half alpha", 0.75f, "Hold on tight", {1.f, 0.8f, 0.2f, 0.45f}},
        {"full weight", 2.f, "Hold on tight", {1.f, 0.8f, 0.2f, 0.9f}},
        {"0.3 and 0.7: the second, at 0.4 of its alpha", 3.7f, "Here we go", {0.2f, 0.6f, 1.f, 0.2f}},
        {"both at 0.5: empty and transparent", 3.5f, "", {0.f, 0.f, 0.f, 0.f}},
        {"outside every clip", 8.f, "", {0.f, 0.f, 0.f, 0.f}},
    };
    // The cases share one Text and are not in time order, so an empty result also proves that the
    // text of the case before was cleared.
    for (const SubtitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.setTime(c.time);
        t.Evaluate();
        EXPECT_EQ(text.text, c.text);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(text.color[i], c.color[i], 1e-5f) << "channel " << i;
    }
}

TEST(SubtitleTrack, ANewSubtitleReadsASubtitleInWhiteAndAWrongBindingWritesNothing) {
    SubtitleDataPlayable fresh;
    EXPECT_EQ(fresh.text, "A Subtitle");
    EXPECT_EQ(fresh.color, glm::vec4(1.f));
    Rig r;
    GameObject& notText = r.e.createObject("Panel");
    GameObject& label = r.e.createObject("Label");
    Text& text = label.AddComponent<Text>();
    text.text = "as authored";
    Timeline& t = r.timeline("Director", 5.f);
    // The wrongly bound track comes first, so the label is written only if the timeline carries on
    // past it.
    TimelineTrack bad, good;
    bad.type = good.type = "SubtitleTrack";
    bad.bound = &notText;
    good.bound = &label;
    TimelineClip plain;  // data left out: the template's first values
    plain.duration = 5.f;
    bad.clips = good.clips = {plain};
    t.tracks = {bad, good};
    t.setTime(1.f);
    t.Evaluate();
    EXPECT_EQ(text.text, "A Subtitle");
    EXPECT_EQ(text.color, glm::vec4(1.f));
    EXPECT_EQ(notText.GetComponent<Text>(), nullptr);
}

// A coach that falls under gravity unless held, driven into a cutscene trigger at its spawn.
struct TriggerRig : Rig {
    GameObject* coach = nullptr;
    Rigidbody* body = nullptr;
    GameObject* trigger = nullptr;
    StopPlayerAndPlayCutscene* stop = nullptr;
    Timeline* director = nullptr;
    // How often OnEndOfCutscene was raised.
    int ended = 0;

    TriggerRig() {
        coach = &e.createObject("Coach");
        body = &coach->AddComponent<Rigidbody>();
        // The tag and the collider sit on a child while the Rigidbody is on the parent, so the
        // trigger has to get from the collider it meets to the body it must hold.
        GameObject& part = e.createObject("Hull", nullptr, coach);
        part.setTag("Player");
        part.AddComponent<BoxCollider>().size = glm::vec3(2.f);
        director = &timeline("Cutscene", 12.5f);
        trigger = &e.createObject("CutsceneTrigger");
        // The 10-unit volume and the 2-unit hull share the same spot, so the entry comes in the
        // first frames without any driving.
        trigger->AddComponent<BoxCollider>().isTrigger = true;
        trigger->GetComponent<BoxCollider>()->size = glm::vec3(10.f);
        stop = &trigger->AddComponent<StopPlayerAndPlayCutscene>();
        stop->director = director;
        // The listener keeps this, so the rig has to stay at the address where it was built.
        stop->OnEndOfCutscene.AddListener([this](const Arg&) { ++ended; });
    }
};

TEST(StopPlayerAndPlayCutscene, HoldsTheVehicleForTheTimelinesLengthThenReleasesItOnce) {
    TriggerRig r;
    r.seconds(0.25);
    ASSERT_TRUE(r.body->isKinematic);
    EXPECT_TRUE(r.director->isPlaying());
    // The trigger's object goes inactive at the entry, yet the release below must still come: the
    // wait cannot depend on that object staying active.
    EXPECT_FALSE(r.trigger->activeSelf());
    const glm::vec3 held = r.coach->transform().position();
    r.seconds(12.0);  // 12.25 s in: 12.5 s of game time have not passed since the entry
    EXPECT_EQ(r.coach->transform().position(), held);
    EXPECT_EQ(r.ended, 0);
    // Brings the total to 12.75 s. The entry came within the first 0.25 s, so the end is due by
    // now wherever in that span it fell.
    r.seconds(0.5);
    EXPECT_EQ(r.ended, 1);
    EXPECT_FALSE(r.body->isKinematic);
    EXPECT_FALSE(r.director->isPlaying());
    // At its end the timeline rests at its full length and does not go back to zero.
    EXPECT_NEAR(r.director->time(), 12.5, 1e-6);
    r.seconds(0.5);
    EXPECT_LT(r.coach->transform().position().y, held.y - 0.1f);  // physics moves it again
    // Back into the volume: it is inactive and does nothing.
    r.coach->transform().setPosition({0.f, 0.f, 0.f});
    // Kinematic again, so the coach stays inside the volume instead of falling out. The 14 s that
    // follow would be enough for a second 12.5 s cutscene to end and be counted.
    r.body->isKinematic = true;
    r.seconds(14.0);
    EXPECT_EQ(r.ended, 1);
}

TEST(StopPlayerAndPlayCutscene, IgnoresCollidersNotTaggedPlayer) {
    TriggerRig r;
    // Has to come before the first frame, since the hull already overlaps the trigger. The search
    // reaches the child's collider, as the coach has none of its own.
    r.coach->GetComponentInChildren<BoxCollider>()->gameObject().setTag("Traffic");
    r.seconds(0.25);
    EXPECT_FALSE(r.body->isKinematic);
    EXPECT_TRUE(r.trigger->activeSelf());
    EXPECT_FALSE(r.director->isPlaying());
}

TEST(TimelineEndEvent, RaisesOnceTheLengthAfterTheTimelineIsFirstSeenPlaying) {
    Rig r;
    Timeline& t = r.timeline("Intro", 12.5f);
    GameObject& watcher = r.e.createObject("Watcher");
    auto& end = watcher.AddComponent<TimelineEndEvent>();
    end.director = &t;
    std::vector<std::int64_t> raised;
    // Keeps the moment of each raise, so one list proves both the count and the timing.
    end.onEndEvent.AddListener([&](const Arg&) { raised.push_back(r.e.time().timeUs); });
    r.seconds(1.0);
    EXPECT_FLOAT_EQ(end.durationOfAnim, 12.5f);
    // A long idle stretch, so a wait counted from the start of the scene instead of from the play
    // would have raised the event far too early.
    r.seconds(119.0);  // two minutes in
    t.Play();
    const std::int64_t seen = r.e.time().timeUs + kFrameUs;  // the next frame's check sees it playing
    r.seconds(3.0);
    t.Pause();  // a pause of the timeline does not delay the event
    r.seconds(12.0);
    ASSERT_EQ(raised.size(), 1u);
    // Exact equality works because 12.5 s is 800 whole frames.
    EXPECT_EQ(raised[0], seen + Time::toUs(12.5));
    EXPECT_EQ(r.logCount("Played Got Called on Watcher"), 1);
    EXPECT_EQ(r.logCount("End Got Called on Watcher"), 1);
    // Playing again for longer than the timeline's length must add neither an event nor a log
    // line.
    t.Play();
    r.seconds(20.0);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(r.logCount("Played Got Called on Watcher"), 1);
}

TEST(scriptforCutscene, PlaysOnEveryEntryAndExitOfThePlayer) {
    Rig r;
    GameObject& coach = r.e.createObject("Coach");
    coach.setTag("Player");
    auto& rb = coach.AddComponent<Rigidbody>();
    // Kinematic, so the coach moves only when the test places it and gravity cannot carry it out
    // of the zone.
    rb.isKinematic = true;
    coach.AddComponent<BoxCollider>();
    coach.transform().setPosition({0.f, 0.f, -50.f});
    auto& open = r.e.createObject("Open").AddComponent<Cutscene>();
    auto& close = r.e.createObject("Close").AddComponent<Cutscene>();
    int opened = 0, closed = 0;
    open.onFinished.AddListener([&](const Arg&) { ++opened; });
    close.onFinished.AddListener([&](const Arg&) { ++closed; });
    GameObject& zone = r.e.createObject("Zone");
    zone.AddComponent<BoxCollider>().isTrigger = true;
    zone.GetComponent<BoxCollider>()->size = glm::vec3(6.f);
    auto& s = zone.AddComponent<scriptforCutscene>();
    s.cutscene = &open;
    s.close = &close;
    // The second pass proves that the zone stays armed. While the coach is inside on pass 2,
    // opened is 2 and closed still 1; leaving brings closed to 2.
    for (int pass = 1; pass <= 2; ++pass) {
        coach.transform().setPosition({0.f, 0.f, 0.f});
        r.seconds(0.25);
        EXPECT_EQ(opened, pass);
        EXPECT_EQ(closed, pass - 1);
        coach.transform().setPosition({0.f, 0.f, -50.f});
        r.seconds(0.25);
        EXPECT_EQ(closed, pass);
    }
}

} // namespace
