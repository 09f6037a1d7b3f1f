/*
 * Plays cutscenes on an engine whose clock moves only by the frames a test steps, and checks when
 * each step acts, what it changes and when the finish comes; the last test checks the door clips
 * of the vehicle templates. The cutscene tests share a rig holding one cutscene, a prop and a
 * journal of names stamped with game time in milliseconds. A test builds its steps or loads them
 * from a scene file, and those that run them call Play and step frames, mostly of 10 ms. Steps due
 * at 0 act inside Play itself, so steps and listeners have to be in place before it. Every rig has
 * its own engine, so times start again from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"

using namespace cl;

namespace {

// A quaternion and its negative stand for the same rotation, so the sign of the dot product is
// dropped. For unit quaternions the dot is the cosine of half the angle between them, so the
// tolerance lets through about half a degree.
bool sameRotation(const glm::quat& a, const glm::quat& b) { return glm::abs(glm::dot(a, b)) > 1.f - 1e-5f; }

// The listeners made here capture this rig's address, so a rig has to stay where it was built and
// outlive its last stepped frame. The cutscene and the prop are created in the engine; the rig
// only points at them.
struct CutsceneRig {
    Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
    Cutscene* cut = nullptr;
    GameObject* prop = nullptr;
    // Entries read name@milliseconds in the order they happened, so one comparison checks order,
    // timing and that nothing extra fired.
    std::vector<std::string> journal;

    CutsceneRig() {
        e.log().setEcho(false);
        registerAnimTypes(e.types());
        registerRenderTypes(e.types());
        prop = &e.createObject("Prop");
        cut = &e.createObject("Cutscene").AddComponent<Cutscene>();
        // Attached before a test can call Play, because a cutscene whose steps are all due at 0
        // finishes inside that call.
        cut->onFinished.AddListener([this](const Arg&) { note("finished"); });
    }
    // The stamp is game time, which stands still while the time scale is 0, cut down to whole
    // milliseconds: 1,100,000 us becomes "@1100".
    void note(const std::string& what) { journal.push_back(what + "@" + std::to_string(e.time().timeUs / 1000)); }
    // A probe step: its kind stays at the default and it has no target, so all it does is write
    // its name when it is reached. The name is captured by copy because the listener runs long
    // after the argument is gone.
    CutsceneStep event(float t, const std::string& name) {
        CutsceneStep s;
        s.time = t;
        s.onStep.AddListener([this, name](const Arg&) { note(name); });
        return s;
    }
    // Fills in the prop as the target. A test that wants another object, a lookup by tag or no
    // target at all has to overwrite it.
    CutsceneStep step(float t, CutsceneStepKind k) {
        CutsceneStep s;
        s.time = t;
        s.kind = k;
        s.target = prop;
        return s;
    }
};

// The steps are listed out of time order on purpose: each runs at its own time, and steps with
// equal times keep their list order, so "late" comes before "later".
TEST(Cutscene, RunsStepsAtTheirGameTimesAndFinishesAfterItsDuration) {
    CutsceneRig r;
    CutsceneStep pose = r.step(0.5f, CutsceneStepKind::Pose);
    pose.position = {3.f, 0.f, 9.f};
    pose.rotation = yawDegrees(90.f);
    r.cut->steps = {r.event(1.f, "late"), r.step(0.f, CutsceneStepKind::Deactivate), r.event(0.f, "first"), pose,
                    r.event(1.f, "later")};
    r.cut->duration = 2.f;
    // Starting at 100 ms keeps the cutscene's own time apart from the engine's: a step at 1 s is
    // journaled at 1100, not 1000.
    r.e.frames(10, 10000);
    r.cut->Play();  // steps due at 0 run at once
    EXPECT_FALSE(r.prop->activeSelf());
    EXPECT_EQ(r.journal, std::vector<std::string>{"first@100"});
    // 49 frames reach 0.49 s, one short of the pose at 0.5 s; the next frame has to apply it
    // exactly.
    r.e.frames(49, 10000);
    EXPECT_NE(r.prop->transform().position(), glm::vec3(3.f, 0.f, 9.f));
    r.e.frames(1, 10000);
    EXPECT_EQ(r.prop->transform().position(), glm::vec3(3.f, 0.f, 9.f));
    // Paused game time pauses the cutscene.
    r.e.time().timeScale = 0.f;
    // These 100 frames would carry the cutscene from 0.5 s to 1.5 s if it ran on real time. The
    // journal below shows no trace of them: the finish is still at 100 + 2000 ms.
    r.e.frames(100, 10000);
    r.e.time().timeScale = 1.f;
    EXPECT_TRUE(r.cut->isPlaying());
    r.e.frames(200, 10000);
    EXPECT_EQ(r.journal, (std::vector<std::string>{"first@100", "late@1100", "later@1100", "finished@2100"}));
    EXPECT_FALSE(r.cut->isPlaying());
}

// Stopped at 0.2 s, the cutscene neither reaches "b" nor reports a finish. The second Play begins
// at 1200 ms from step 0, so "b" lands at 1700, and with no duration set the finish comes together
// with that last step.
TEST(Cutscene, StopEndsWithoutFinishingAndPlayRestartsFromTheTop) {
    CutsceneRig r;
    r.cut->steps = {r.event(0.f, "a"), r.event(0.5f, "b")};
    r.cut->Play();
    r.e.frames(20, 10000);
    r.cut->Stop();
    r.e.frames(100, 10000);
    EXPECT_EQ(r.journal, std::vector<std::string>{"a@0"});
    r.cut->Play();
    r.e.frames(60, 10000);
    EXPECT_EQ(r.journal, (std::vector<std::string>{"a@0", "a@1200", "b@1700", "finished@1700"}));
}

// No frame is stepped here: the skip, the next step and the finish all happen inside Play. The
// number in the message is the step's index in the list, counted from 0.
TEST(Cutscene, AStepWithoutATargetIsLoggedAndSkipped) {
    CutsceneRig r;
    CutsceneStep lost = r.step(0.f, CutsceneStepKind::Activate);
    lost.target = nullptr;
    r.cut->steps = {lost, r.event(0.f, "next")};
    r.cut->Play();
    EXPECT_TRUE(r.e.log().contains("Cutscene 'Cutscene': step 0 (activate) has no target; skipped"));
    EXPECT_EQ(r.journal, (std::vector<std::string>{"next@0", "finished@0"}));
}

TEST(Cutscene, SceneFilesNameStepKindsAndAnUnknownKindStopsTheLoad) {
    const std::string dir = ::testing::TempDir();
    auto write = [&](const std::string& name, const std::string& kind) {
        const std::string path = dir + name;
        FILE* f = std::fopen(path.c_str(), "w");
        // The JSON is itself the format string, with one %s for the step kind, so a literal
        // percent sign added to it would have to be doubled.
        std::fprintf(f,
                     R"({"objects":[{"id":"p","name":"Prop"},{"id":"c","name":"Intro","components":[{"type":"Cutscene",)"
                     R"("fields":{"duration":1,"steps":[{"time":0,"kind":"%s","target":{"ref":"p"}}]}}]}]})",
                     kind.c_str());
        // Closing flushes the text to disk, which has to happen before the scene loader opens the
        // path.
        std::fclose(f);
        return path;
    };
    {
        CutsceneRig r;
        std::string err;
        ASSERT_TRUE(r.e.scenes().openNow(write("cutscene_ok.json", "deactivate"), false, -1, err)) << err;
        Cutscene* c = r.e.findPath("Intro")->GetComponent<Cutscene>();
        ASSERT_EQ(c->steps.size(), 1u);
        EXPECT_EQ(c->steps[0].kind, CutsceneStepKind::Deactivate);
        c->Play();
        // Accepts both a lookup that no longer finds the deactivated prop and one that finds it
        // inactive.
        EXPECT_FALSE(r.e.findPath("Prop") && r.e.findPath("Prop")->activeSelf());
    }
    {
        CutsceneRig r;
        std::string err;
        const std::string path = write("cutscene_bad.json", "explode");
        EXPECT_FALSE(r.e.scenes().openNow(path, false, -1, err));
        EXPECT_NE(err.find("cutscene_bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find("explode"), std::string::npos) << err;
    }
}

// A cut shows the step's camera in place of the one before; a cut without a target, the next
// cut, the end of the cutscene and Stop each put the cameras back as they were.
TEST(Cutscene, ACameraCutShowsItsCameraAndTheEndGivesTheViewBack) {
    CutsceneRig r;
    GameObject& play = r.e.createObject("PlayCamera");
    play.AddComponent<Camera>();
    auto cutCamera = [&](const char* name) {
        GameObject& o = r.e.createObject(name);
        o.AddComponent<Camera>().depth = 5.f;
        // The cut cameras start inactive, so the play camera has the view until a step switches
        // one of them on, and an inactive camera afterwards proves it was put back.
        o.SetActive(false);
        return &o;
    };
    GameObject* a = cutCamera("CutA");
    GameObject* b = cutCamera("CutB");
    auto cut = [&](float t, GameObject* cam) {
        CutsceneStep s = r.step(t, CutsceneStepKind::Camera);
        // Replaces the prop set by step(), also with null: for a camera step a missing target is
        // no error but means a return to the view from before the cuts.
        s.target = cam;
        return s;
    };
    r.cut->steps = {cut(0.f, a), cut(0.5f, b), cut(1.f, nullptr), cut(1.5f, a)};
    r.cut->duration = 2.f;
    // Asks the engine anew at each call, so it gives the camera in use at that moment, or "none"
    // when there is none.
    auto shown = [&] { return activeCamera(r.e) ? activeCamera(r.e)->gameObject().name() : std::string("none"); };
    r.cut->Play();
    EXPECT_EQ(shown(), "CutA");
    r.e.frames(50, 10000);
    EXPECT_EQ(shown(), "CutB");
    EXPECT_FALSE(a->activeSelf()) << "the cut away from A hides it again";
    r.e.frames(50, 10000);
    EXPECT_EQ(shown(), "PlayCamera");
    r.e.frames(50, 10000);
    EXPECT_EQ(shown(), "CutA");
    r.e.frames(50, 10000);
    EXPECT_FALSE(r.cut->isPlaying());
    EXPECT_EQ(shown(), "PlayCamera") << "the end of the cutscene gives the view back";
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    // Stops at 0.1 s, while CutA still has the view, so it is Stop and not a later step that
    // restores the play camera.
    r.cut->Play();
    r.e.frames(10, 10000);
    r.cut->Stop();
    EXPECT_EQ(shown(), "PlayCamera");
    EXPECT_FALSE(a->activeSelf());
}

// A move glides its target from where it stands through the path in game time: gently at first,
// through the middle pose halfway, still while the game is paused, and exactly onto the last pose.
TEST(Cutscene, AMoveGlidesAlongItsPathInGameTimeAndEndsOnItsLastPose) {
    CutsceneRig r;
    // The path does not list its starting pose, so the prop is put at the origin, unturned, to
    // make the expected positions known.
    r.prop->transform().setPositionAndRotation({0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    CutsceneStep move = r.step(0.5f, CutsceneStepKind::Move);
    move.duration = 2.f;
    move.path = {{{10.f, 0.f, 5.f}, yawDegrees(45.f)}, {{20.f, 2.f, 0.f}, yawDegrees(90.f)}};
    r.cut->steps = {move};
    r.cut->Play();
    r.e.frames(50, 10000);
    EXPECT_EQ(r.prop->transform().position(), glm::vec3(0.f)) << "the move starts at its time";
    // One x per frame over the first second of the two-second move. Two path poses split the move
    // into two legs, so the 100th sample, at cutscene time 1.5 s, falls on the middle pose.
    std::vector<float> xs;
    for (int i = 0; i < 100; ++i) {
        r.e.frames(1, 10000);
        xs.push_back(r.prop->transform().position().x);
    }
    // Halfway through its time the move is at the middle pose.
    EXPECT_NEAR(xs[99], 10.f, 1e-3f);
    EXPECT_NEAR(r.prop->transform().position().z, 5.f, 1e-3f);
    EXPECT_TRUE(sameRotation(r.prop->transform().rotation(), yawDegrees(45.f)));
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << "frame " << i;
    // At constant speed both differences would be equal, about 0.1 per frame; the first has to be
    // under a fifth of the one near the middle.
    EXPECT_LT(xs[1] - xs[0], (xs[99] - xs[98]) * 0.2f) << "it sets off gently";
    r.e.time().timeScale = 0.f;
    r.e.frames(100, 10000);
    r.e.time().timeScale = 1.f;
    EXPECT_NEAR(r.prop->transform().position().x, 10.f, 1e-3f) << "a paused game holds the move";
    // The move ends at 0.5 + 2 = 2.5 s. These 99 frames reach 2.49 s, still short of the last
    // pose; the next frame has to land on it exactly and end the cutscene.
    r.e.frames(99, 10000);
    EXPECT_TRUE(r.cut->isPlaying());
    EXPECT_LT(r.prop->transform().position().x, 20.f);
    r.e.frames(1, 10000);
    EXPECT_EQ(r.prop->transform().position(), glm::vec3(20.f, 2.f, 0.f));
    EXPECT_TRUE(sameRotation(r.prop->transform().rotation(), yawDegrees(90.f)));
    EXPECT_FALSE(r.cut->isPlaying()) << "the cutscene lasts until its last move ends";
}

// An animation step plays the clip on the object found by its tag (the spawned coach's door),
// and a wait holds the cutscene's clock until that clip has ended: the steps after the wait and
// the finish come later by the time held.
TEST(Cutscene, AWaitForAnAnimationHoldsTheStepsAfterItUntilTheClipEnds) {
    CutsceneRig r;
    GameObject& door = r.e.createObject("Door");
    door.setTag("door");
    AnimationClip open;
    open.name = "open";
    open.loop = false;
    open.keys = {{0.f, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}}, {0.8f, {0.f, 0.f, 0.f}, {0.f, -90.f, 0.f}}};
    door.AddComponent<Animation>().clips = {open};
    // Both steps are due at 0.2 s, so their list order counts: the clip is started first and is
    // already running when the wait begins.
    CutsceneStep play = r.step(0.2f, CutsceneStepKind::Animate), wait = r.step(0.2f, CutsceneStepKind::Wait);
    // step() filled in the prop; clearing it leaves the tag as the only way to find the door.
    play.target = wait.target = nullptr;
    play.targetTag = wait.targetTag = "door";
    play.clip = wait.clip = "open";
    r.cut->steps = {play, wait, r.event(0.3f, "after")};
    r.cut->duration = 0.5f;
    r.cut->Play();
    r.e.frames(30, 10000);
    EXPECT_TRUE(door.GetComponent<Animation>()->isPlaying("open"));
    EXPECT_TRUE(r.cut->isWaiting());
    // 0.3 s of game time has passed, but the cutscene's own clock does not count the time held.
    EXPECT_NEAR(r.cut->elapsed(), 0.2f, 1e-6f) << "the clock stands at the wait";
    r.e.frames(200, 10000);
    // The clip ends at 1.0 s; the cutscene, updated before the door, sees it a frame later and
    // goes on from its 0.2 s: the event 0.1 s and the finish 0.3 s after that.
    EXPECT_EQ(r.journal, (std::vector<std::string>{"after@1110", "finished@1310"}));
    EXPECT_TRUE(sameRotation(door.transform().rotation(), yawDegrees(-90.f)));
}

// On an object with states instead of clips, an animation step moves it to the named state; an
// object with neither is logged and the cutscene goes on.
TEST(Cutscene, AnAnimationStepSetsAnAnimatorsStateAndSkipsAnObjectWithNeither) {
    CutsceneRig r;
    Animator& states = r.e.createObject("Driver").AddComponent<Animator>();
    CutsceneStep wave = r.step(0.f, CutsceneStepKind::Animate), lost = r.step(0.f, CutsceneStepKind::Animate);
    wave.target = &states.gameObject();
    wave.clip = lost.clip = "Wave";
    // The first step keeps the prop, which has neither component, as its target, so the message
    // names step 0, and the steps behind it show that the skip does not end the cutscene.
    r.cut->steps = {lost, wave, r.event(0.f, "next")};
    r.cut->Play();
    EXPECT_EQ(states.state, "Wave");
    EXPECT_TRUE(r.e.log().contains("Cutscene 'Cutscene': step 0 (animate): Prop has no Animation or Animator; skipped"));
    EXPECT_EQ(r.journal, (std::vector<std::string>{"next@0", "finished@0"}));
}

// A wait for a call goes on when Continue comes, even if it came before the wait was reached,
// and at the latest after its limit.
TEST(Cutscene, AWaitForACallGoesOnWhenTheCallComesOrItsLimitRunsOut) {
    struct Case {
        int continueAtMs;  // -1: never
        float limit;
        std::string after;
    };
    // The wait begins at 0.2 s and the event lies 0.1 s behind it. A call at 1000 gives 1100; a
    // call at 100 is remembered, so nothing is held and the event comes at 300. A limit of 0.5 s
    // gives 200 + 500 + 100 = 800, also when the call would come only at 2000. A limit of 0 means
    // waiting without end.
    for (const Case& c : std::vector<Case>{{1000, 0.f, "after@1100"},
                                           {100, 0.f, "after@300"},
                                           {-1, 0.5f, "after@800"},
                                           {2000, 0.5f, "after@800"}}) {
        CutsceneRig r;
        CutsceneStep wait;
        wait.time = 0.2f;
        wait.kind = CutsceneStepKind::Wait;
        wait.until = CutsceneWait::Call;
        // For a wait on a call, the step's duration is the longest time it may hold.
        wait.duration = c.limit;
        r.cut->steps = {wait, r.event(0.3f, "after")};
        r.cut->Play();
        for (int ms = 10; ms <= 3000; ms += 10) {
            r.e.frames(1, 10000);
            // The call comes after the frame has been stepped, so its effect first shows in the
            // following frame.
            if (ms == c.continueAtMs) r.cut->Continue();
        }
        // Guards the index below: a wait that never let go would leave the journal empty.
        ASSERT_FALSE(r.journal.empty()) << "continue at " << c.continueAtMs;
        EXPECT_EQ(r.journal[0], c.after) << "continue at " << c.continueAtMs << ", limit " << c.limit;
    }
}

// The grown steps read from a scene file by name; a wait for something unknown stops the load
// with the file, the field and the value.
TEST(Cutscene, SceneFilesNameTheGrownStepsAndAnUnknownWaitStopsTheLoad) {
    const std::string dir = ::testing::TempDir();
    auto write = [&](const std::string& name, const std::string& until) {
        const std::string path = dir + name;
        FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f,
                     R"({"objects":[{"id":"p","name":"Prop"},{"id":"c","name":"Story","components":[{"type":"Cutscene",)"
                     R"("fields":{"steps":[{"time":0,"kind":"camera","target":{"ref":"p"}},)"
                     R"({"time":0.5,"kind":"move","target":{"ref":"p"},"duration":2,"path":[{"position":[1,2,3]}]},)"
                     R"({"time":1,"kind":"animate","targetTag":"door","clip":"open"},)"
                     R"({"time":1,"kind":"wait","until":"%s","duration":4}]}}]}]})",
                     until.c_str());
        std::fclose(f);
        return path;
    };
    {
        CutsceneRig r;
        std::string err;
        ASSERT_TRUE(r.e.scenes().openNow(write("story_ok.json", "call"), false, -1, err)) << err;
        // The cutscene is only read, not played, so the tag and clip it names need not exist in
        // the scene.
        const Cutscene* c = r.e.findPath("Story")->GetComponent<Cutscene>();
        ASSERT_EQ(c->steps.size(), 4u);
        EXPECT_EQ(c->steps[0].kind, CutsceneStepKind::Camera);
        EXPECT_EQ(c->steps[1].kind, CutsceneStepKind::Move);
        ASSERT_EQ(c->steps[1].path.size(), 1u);
        EXPECT_EQ(c->steps[1].path[0].position, glm::vec3(1.f, 2.f, 3.f));
        EXPECT_EQ(c->steps[2].kind, CutsceneStepKind::Animate);
        EXPECT_EQ(c->steps[2].targetTag, "door");
        EXPECT_EQ(c->steps[2].clip, "open");
        EXPECT_EQ(c->steps[3].until, CutsceneWait::Call);
        EXPECT_EQ(c->steps[3].duration, 4.f);
    }
    {
        CutsceneRig r;
        std::string err;
        const std::string path = write("story_bad.json", "forever");
        EXPECT_FALSE(r.e.scenes().openNow(path, false, -1, err));
        for (const char* part : {"story_bad.json", "until", "forever"}) EXPECT_NE(err.find(part), std::string::npos) << err;
    }
}

// Every vehicle with doors can show them opening for a cutscene: "open" swings each door's free
// edge out, away from the body, and "close" brings it back shut.
TEST(VehicleDoors, EveryTemplatesDoorsSwingOutOnOpenAndShutOnClose) {
    for (const char* variant : {"coach", "tow", "luggage", "carrier"})
        for (int v = 0; v < 3; ++v) {
            const std::string path = "templates/vehicles/" + std::string(variant) + "_" + std::to_string(v) + ".json";
            SCOPED_TRACE(path);
            Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
            e.log().setEcho(false);
            // The component types have to be registered before the template is read, since its
            // file refers to them by name.
            registerPlatformTypes(e.types());
            registerGameTypes(e.types());
            std::string err;
            GameObject* root = e.scenes().templateRoot(path, err);
            ASSERT_NE(root, nullptr) << err;
            GameObject& car = e.instantiate(*root, glm::vec3(0.f, 0.8f, 0.f));
            std::vector<Animation*> doors;
            // Keeps only the animations on objects with a door tag, so others on the vehicle do
            // not count; each template must have exactly three such doors.
            for (const char* tag : {"door", "LeftDoor", "RightDoor"})
                for (Animation* a : car.GetComponentsInChildren<Animation>())
                    if (a->gameObject().compareTag(tag)) doors.push_back(a);
            ASSERT_EQ(doors.size(), 3u);
            // How far the door's panel reaches out past its hinge, across the body.
            auto outward = [](const Animation* a) {
                // Turns the panel's offset by the hinge's rotation and takes its sideways part,
                // signed so that away from the body is positive on both sides: for a hinge at x =
                // -1, a panel at x = -0.5 from it gives +0.5. A shut door gives 0, as its panel
                // lies along the body.
                const Transform& hinge = a->transform();
                const glm::vec3 panel = hinge.localRotation() * hinge.child(0)->localPosition();
                return panel.x * (hinge.localPosition().x > 0.f ? 1.f : -1.f);
            };
            for (Animation* d : doors) {
                EXPECT_NEAR(outward(d), 0.f, 1e-4f) << d->gameObject().name() << " starts shut";
                d->Play("open");
            }
            // The integer division makes frames of 16,666 us, so 60 of them are just under a
            // second, and the open clip has to have ended by then.
            e.frames(60, 1000000 / 60);
            for (Animation* d : doors) {
                EXPECT_TRUE(d->ended());
                EXPECT_GT(outward(d), 0.4f) << d->gameObject().name() << " swings out";
                d->Play("close");
            }
            e.frames(60, 1000000 / 60);
            for (Animation* d : doors) EXPECT_NEAR(outward(d), 0.f, 1e-4f) << d->gameObject().name() << " is shut again";
        }
}

} // namespace
