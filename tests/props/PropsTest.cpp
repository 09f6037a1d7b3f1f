/*
 * Places props, gates and markers in a small level and checks how they answer to the player's
 * coach, to time and to input. PropRig moves a kinematic coach in and out of trigger volumes;
 * ArenaRig adds the gate, the sign and the objects they switch on. Most tests wire up their
 * components, run one frame so that these can start, and then act, so anything a component reads
 * at its start must be set before that frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "objectives/Level5_Rounds.h"
#include "objectives/ObjectiveProjectorScript.h"
#include "objectives/PlayParkAnimation.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "props/Arena_CubeControls.h"
#include "props/DayToNight.h"
#include "props/PeopleActive.h"
#include "props/RootMotionOff.h"
#include "props/RotateGlow.h"
#include "props/cheeringSound.h"
#include "props/screns.h"
#include "props/textDeactivate.h"
#include "signalling/CoachRig.h"

namespace cl::test {
namespace {

// A level with the player's coach as a kinematic box, driven into volumes by moving it.
struct PropRig : Rig {
    GameObject* coach = nullptr;
    // Clear of the volumes placed here, which lie at z 0, 40 and 80; the coach's 12 m box reaches
    // only from -106 to -94.
    static constexpr glm::vec3 kAway{0.f, 0.f, -100.f};

    PropRig() {
        coach = &e.createObject("Coach");
        coach->setTag("Player");
        auto& rb = coach->AddComponent<Rigidbody>();
        // Kinematic and without gravity, so the coach stays wherever a test puts it.
        rb.isKinematic = true;
        rb.useGravity = false;
        coach->AddComponent<BoxCollider>().size = {2.5f, 3.f, 12.f};
        coach->transform().setPosition(kAway);
    }
    // Makes a trigger box 4 m on a side. With no tag passed, the object keeps the one it was
    // created with.
    GameObject& volume(const char* name, const glm::vec3& at, const char* tag = nullptr) {
        GameObject& o = e.createObject(name);
        if (tag) o.setTag(tag);
        o.transform().setPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(4.f);
        return o;
    }
    // Turns a duration into a moment on the engine's clock, counted from now.
    void seconds(float s) { until(e.time().timeUs + Time::toUs(s)); }
    // Gives one entry and one exit: the coach jumps in, stays three frames so the physics can
    // notice, and jumps out for three more. Ending at kAway makes the next call a new entry.
    void driveThrough(const glm::vec3& at) {
        coach->transform().setPosition(at);
        frames(3);
        coach->transform().setPosition(kAway);
        frames(3);
    }
};

struct ArenaRig : PropRig {
    GameObject *blue = nullptr, *objective = nullptr, *c1 = nullptr, *c2 = nullptr, *sign = nullptr;
    Arena_CubeControls* gate = nullptr;
    ArenaRig() {
        blue = &e.createObject("BlueCubes");
        objective = &e.createObject("Objective");
        c1 = &e.createObject("Cube1");
        c2 = &e.createObject("Cube2");
        // All start hidden, so finding one active later proves that the gate or the sign switched
        // it on.
        for (GameObject* o : {blue, objective, c1, c2}) o->SetActive(false);
        gate = &e.createObject("Gate").AddComponent<Arena_CubeControls>();
        gate->blueCubes = blue;
        gate->objective = objective;
        sign = &e.createObject("Sign");
        auto& t = sign->AddComponent<textDeactivate>();
        t.flags = gate;
        t.cube1 = c1;
        t.cube2 = c2;
    }
    // Greens stand in a row at z 0 and other tags at z 40, 20 m apart. The coach reaches 1.25 m
    // sideways and 6 m lengthwise from its middle and a cube 2 m, so a drive touches one cube at a
    // time.
    glm::vec3 cube(const char* tag, int i) {
        const glm::vec3 at{20.f * float(i), 0.f, std::string(tag) == "green" ? 0.f : 40.f};
        volume("Cube", at, tag).AddComponent<Level5_Rounds>();
        return at;
    }
};

TEST(ArenaGate, FourOfEachColourOpenTheGateAndTheSignGoesFiveSecondsLater) {
    ArenaRig r;
    std::vector<glm::vec3> greens, blues;
    for (int i = 0; i < 4; ++i) greens.push_back(r.cube("green", i));
    for (int i = 0; i < 4; ++i) blues.push_back(r.cube("blue", i));
    r.frames(1);
    // Three greens must not be enough, which pins the threshold at the fourth.
    for (int i = 0; i < 3; ++i) r.driveThrough(greens[size_t(i)]);
    EXPECT_FALSE(r.blue->activeSelf());
    r.driveThrough(greens[3]);
    EXPECT_TRUE(r.blue->activeSelf()) << "the fourth green brings out the blue cubes";
    EXPECT_EQ(ArenaCounts::of(r.e).green_count, 4);
    for (const glm::vec3& b : blues) r.driveThrough(b);
    EXPECT_TRUE(r.objective->activeSelf());
    EXPECT_TRUE(r.gate->textDeactivate);
    EXPECT_TRUE(r.c1->activeSelf() && r.c2->activeSelf());
    // The checks at 4.8 s and 5.1 s lie on either side of the five seconds. The few frames left of
    // the last drive count towards the wait too.
    r.seconds(4.8f);
    EXPECT_NE(r.e.findPath("Sign"), nullptr);
    r.seconds(0.3f);
    EXPECT_EQ(r.e.findPath("Sign"), nullptr) << "gone 5 s after the gate opened";
}

TEST(ArenaGate, AFifthGreenBeforeTheLastBlueStillOpensTheGate) {
    ArenaRig r;
    std::vector<glm::vec3> greens, blues;
    // The green count stands at five before the first blue is met, so a gate that asked for
    // exactly four greens would stay shut.
    for (int i = 0; i < 5; ++i) greens.push_back(r.cube("green", i));
    for (int i = 0; i < 4; ++i) blues.push_back(r.cube("blue", i));
    r.frames(1);
    for (const glm::vec3& g : greens) r.driveThrough(g);
    for (const glm::vec3& b : blues) r.driveThrough(b);
    EXPECT_EQ(ArenaCounts::of(r.e).green_count, 5);
    EXPECT_TRUE(r.objective->activeSelf()) << "a count past four must not lock the level";
}

TEST(ArenaGate, ACubeOfNeitherColourIsNeitherCountedNorRemoved) {
    ArenaRig r;
    const glm::vec3 at{0.f, 0.f, 80.f};
    // No tag is passed, yet the cube has the same script and is really driven through, so the
    // missing colour alone keeps it out of the counts.
    r.volume("Plain", at).AddComponent<Level5_Rounds>();
    r.frames(1);
    r.driveThrough(at);
    EXPECT_NE(r.e.findPath("Plain"), nullptr);
    EXPECT_EQ(ArenaCounts::of(r.e).green_count + ArenaCounts::of(r.e).blue_count, 0);
}

TEST(cheeringSound, EachPassThroughTheVolumeTogglesTheCheer) {
    PropRig r;
    GameObject& crowd = r.volume("Crowd", {0.f, 0.f, 0.f});
    auto& cheer = crowd.AddComponent<AudioSource>();
    cheer.clip = r.clip("sounds/music_loop.wav");
    // Looping, so the sound cannot stop by reaching its end and a change in isPlaying comes from
    // the toggle.
    cheer.loop = true;
    auto& c = crowd.AddComponent<cheeringSound>();
    c.cheering = &cheer;
    c.soundactivate = true;
    r.frames(1);
    EXPECT_TRUE(cheer.isPlaying());
    // The coach enters and leaves, yet the cheer must change once: a toggle on both would bring it
    // back on.
    r.driveThrough({0.f, 0.f, 0.f});
    EXPECT_FALSE(cheer.isPlaying());
    r.driveThrough({0.f, 0.f, 0.f});
    EXPECT_TRUE(cheer.isPlaying());
}

TEST(PeopleActive, TheCrowdShowsWithinItsRadiusAndHidesAtIt) {
    // The limit itself counts as outside: 49.9 is shown, 50 is hidden. Each distance gets a level
    // of its own.
    for (const auto& [distance, shown] : {std::pair{49.9f, true}, std::pair{50.f, false}}) {
        PropRig r;
        GameObject& people = r.e.createObject("People");
        auto& p = r.e.createObject("Stand").AddComponent<PeopleActive>();
        p.people = &people;
        p.distanceFromGangster = 50.f;
        r.coach->transform().setPosition({distance, 0.f, 0.f});
        r.frames(2);
        EXPECT_EQ(people.activeSelf(), shown) << distance;
    }
}

TEST(RotateGlow, TheTextureDriftsATenthOfItsWidthASecond) {
    PropRig r;
    GameObject& glow = r.e.createObject("Glow");
    auto& mesh = glow.AddComponent<MeshRenderer>();
    glow.AddComponent<RotateGlow>();
    r.frames(1);
    r.until(r.e.time().timeUs + Time::toUs(10.0) - Rig::kFrameUs);  // the first frame had no time yet
    // A tenth per second over 10 s adds up to 1. The offset is left to grow and is not wrapped
    // back to 0 at a full width.
    EXPECT_NEAR(mesh.textureOffset.x, 1.f, 1e-3f);
    EXPECT_NEAR(mesh.textureOffset.y, 1.f, 1e-3f);
}

TEST(DayToNight, TheLightHoldsOnePoseOfUnitLength) {
    PropRig r;
    GameObject& sun = r.e.createObject("Sun");
    sun.transform().setRotation(quatFromEulerDegrees({50.f, 30.f, 0.f}));
    auto& d = r.e.createObject("Cycle").AddComponent<DayToNight>();
    d.abc = &sun;
    d.speed = 0.3f;
    r.frames(1);
    const glm::quat first = sun.transform().rotation();
    r.frames(50);
    const glm::quat later = sun.transform().rotation();
    EXPECT_NEAR(glm::length(later), 1.f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared: 1 means the pose has not changed.
    EXPECT_NEAR(std::abs(glm::dot(first, later)), 1.f, 1e-5f) << "the light does not move over time";
}

TEST(ProjectorScript, FollowsFromThreeHundredAndFiftyMetresUpTurnedAQuarter) {
    PropRig r;
    r.coach->transform().setPositionAndRotation({10.f, 2.f, 5.f}, quatFromEulerDegrees({0.f, 30.f, 0.f}));
    auto& p = r.e.createObject("Projector").AddComponent<ProjectorScript>();
    r.frames(1);
    p.followPlayer(r.coach);
    // 350 above the coach's height of 2, and below that 30 + 90 = 120 degrees. Both hold right
    // after the call, before another frame runs.
    EXPECT_NEAR(p.transform().position().y, 352.f, 1e-3f);
    EXPECT_NEAR(p.transform().eulerAngles().y, 120.f, 1e-3f);
    // The coach also climbs, to 20. Following that would put the projector at 370, so 352 shows
    // that height is taken once and x is kept up to date.
    r.coach->transform().setPosition({40.f, 20.f, -5.f});
    r.seconds(0.3f);
    EXPECT_NEAR(p.transform().position().x, 40.f, 1e-3f);
    EXPECT_NEAR(p.transform().position().y, 352.f, 1e-3f) << "the projector keeps its height";
}

TEST(PlayParkAnimation, AMarkerBobsOnItsClipAtAQuarterSpeed) {
    PropRig r;
    GameObject& marker = r.e.createObject("Marker");
    // Starts at height 1, so the clip's keys must act as offsets: the top is 1 + 1 = 2, where
    // absolute keys would give 1.
    marker.transform().setPosition({0.f, 1.f, 0.f});
    auto& anim = marker.AddComponent<Animation>();
    AnimationClip bob;
    bob.name = "UpDownAnim";
    bob.keys = {{0.f, glm::vec3(0.f), glm::vec3(0.f)}, {1.f, glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f)},
                {2.f, glm::vec3(0.f), glm::vec3(0.f)}};
    anim.clips = {bob};
    marker.AddComponent<PlayParkAnimation>();
    r.frames(1);
    EXPECT_TRUE(anim.isPlaying("UpDownAnim"));
    EXPECT_FLOAT_EQ(anim.speedOf("UpDownAnim"), 0.25f);
    r.seconds(4.f);  // a quarter speed: one second of the clip, the top of the bob
    EXPECT_NEAR(marker.transform().position().y, 2.f, 0.02f);
    // Eight seconds at a quarter speed are two seconds of clip, where the bob is back at its
    // start.
    r.seconds(4.f);
    EXPECT_NEAR(marker.transform().position().y, 1.f, 0.02f);
}

TEST(RootMotionOff, RootMotionIsOffOnlyInItsState) {
    PropRig r;
    GameObject& walker = r.e.createObject("Walker");
    auto& a = walker.AddComponent<Animator>();
    // On beforehand, so the last check proves that leaving the state brings the earlier setting
    // back.
    a.applyRootMotion = true;
    walker.AddComponent<RootMotionOff>().state = "Wave";
    r.frames(1);
    // No frame runs between the state changes and the checks, so the switch has to happen within
    // SetState.
    a.SetState("Walk");
    EXPECT_TRUE(a.applyRootMotion);
    a.SetState("Wave");
    EXPECT_FALSE(a.applyRootMotion);
    a.SetState("Walk");
    EXPECT_TRUE(a.applyRootMotion);
}

TEST(screns, ThePhotoKeyTakesAPictureIntoThePicturesFolderOrIsSkippedHeadless) {
    PropRig r;
    r.e.createObject("Camera").AddComponent<screns>();
    r.frames(1);
    // The tap is picked up by the next frame, so a frame must follow each one. No taker is set
    // yet, which leads to the logged skip.
    r.e.input().tapKey("C");
    r.frames(1);
    EXPECT_TRUE(r.e.log().contains("screenshot skipped: there is no window to take it from"));

    const std::string folder = ::testing::TempDir() + "coachline_pictures";
    // Clears what an earlier run may have left, so the files found below were made now and the
    // numbering can begin at 0001.
    std::filesystem::remove_all(folder);
    ScreenCapture& cap = ScreenCapture::of(r.e);
    cap.setFolder(folder);
    int scaleAsked = 0;
    // Takes the place of a window: it notes the scale asked for, writes a small file at the given
    // path and reports success.
    cap.setTaker([&](const std::string& path, int scale, std::string&) {
        scaleAsked = scale;
        std::ofstream(path) << "png";
        return true;
    });
    r.e.input().tapKey("C");
    r.frames(1);
    r.e.input().tapKey("C");
    r.frames(1);
    EXPECT_EQ(scaleAsked, 4);
    // The skipped attempt used up no number, and the two taps went to separate files instead of
    // overwriting one.
    EXPECT_TRUE(std::filesystem::exists(folder + "/coachline-0001.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/coachline-0002.png"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace cl::test
