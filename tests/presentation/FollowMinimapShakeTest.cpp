/*
 * Checks three components that react to the player: a camera shake paid for from the stored score,
 * a marker laid under the chosen vehicle, and a minimap camera that trails the player from above.
 * A fresh engine is built for every run and stepped a fixed number of frames, so timing can be
 * tested to the frame. Stored values such as Score and SelectedVehicle must be set before the call
 * that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/store/PrefsStore.h"
#include "presentation/CameraShake.h"
#include "presentation/FollowScript.h"
#include "presentation/minimapRotation.h"

using namespace cl;

namespace {

struct Rig {
    Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
    Rig() {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        registerGameTypes(e.types());
    }
    int logCount(const std::string& line) {
        const auto& l = e.log().lines();
        return int(std::count(l.begin(), l.end(), line));
    }
};

// The charge happens inside DoShake, with no frame in between: 250 falls to 150, then 50, and the
// third call leaves 50 alone. Exactly 100 is still enough and leaves 0.
TEST(CameraShake, ChargesOneHundredOnlyFromOneHundredUp) {
    Rig r;
    auto& shake = r.e.createObject("Cam").AddComponent<CameraShake>();
    r.e.store().SetInt("Score", 250);
    const int want[] = {150, 50, 50};
    for (int w : want) {
        shake.DoShake();
        EXPECT_EQ(r.e.store().GetInt("Score"), w);
    }
    r.e.store().SetInt("Score", 100);
    shake.DoShake();
    EXPECT_EQ(r.e.store().GetInt("Score"), 0);
}

TEST(CameraShake, JittersTwentyFiveFramesAroundWhereItWasAndRepeatsExactly) {
    auto run = [](std::vector<glm::vec3>& path) {
        // A new engine per run, so both runs start from the same state and their paths can be
        // compared for exact equality.
        Rig r;
        GameObject& cam = r.e.createObject("Cam");
        // Away from the origin and turned, so a jitter around zero instead of around the camera's
        // own place would fail the distance checks.
        cam.transform().setPositionAndRotation({3.f, 4.f, 5.f}, yawDegrees(30.f));
        auto& shake = cam.AddComponent<CameraShake>();
        r.e.frames(1, 16667);
        shake.DoShake();
        EXPECT_TRUE(shake.Shaking);
        // Shaking holds through frame 25 and is false after frame 26. The bounds agree with that:
        // 0.5 going down by 0.02 a frame lasts 25 frames.
        for (int f = 1; f <= 26; ++f) {
            r.e.frames(1, 16667);
            path.push_back(cam.transform().position());
            EXPECT_LE(glm::length(cam.transform().position() - shake.OriginalPos), 0.5f + 1e-5f);
            EXPECT_EQ(shake.Shaking, f < 26) << "frame " << f;
        }
        // It stays where the last jitter put it, within the last intensity of where it began.
        EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(3.f, 4.f, 5.f)), 0.02f + 1e-5f);
        // Index is frame number minus one, so these are frames 25 and 26.
        EXPECT_EQ(path[24], path[25]);  // no jitter on the 26th frame
        // Keeps the test from passing with a camera that does not move at all.
        EXPECT_NE(path[0], path[1]);
    };
    std::vector<glm::vec3> a, b;
    run(a);
    run(b);
    EXPECT_EQ(a, b);
}

TEST(FollowScript, LiesUnderTheVehicleTurnedAlongItAndSizedToIt) {
    Rig r;
    GameObject& coach = r.e.createObject("Coach");
    coach.transform().setPositionAndRotation({4.f, 0.5f, -7.f}, yawDegrees(30.f));
    GameObject& mark = r.e.createObject("Marker");
    auto& follow = mark.AddComponent<FollowScript>();
    r.e.frames(1, 16667);  // nothing to follow yet: nothing moves
    EXPECT_EQ(mark.transform().position(), glm::vec3(0.f));
    struct Case {
        bool trailer;
        int vehicle;
        glm::vec3 scale;
    };
    const Case cases[] = {{false, 0, {15.f, 0.000001f, 5.1916f}}, {false, 2, {15.f, 0.000001f, 5.1916f}},
                          {true, 0, {10.f, 0.000001f, 4.4f}},       {true, 1, {15.f, 0.000001f, 4.f}},
                          {true, 2, {10.f, 0.0000001f, 4.f}}};
    for (const Case& c : cases) {
        // Stored before followObject, which reads the choice during the call: the scale is checked
        // at once, while the position is checked after a frame.
        r.e.store().SetInt("SelectedVehicle", c.vehicle);
        follow.followObject(&coach, c.trailer);
        EXPECT_EQ(mark.transform().localScale(), c.scale) << "trailer " << c.trailer << " vehicle " << c.vehicle;
    }
    r.e.frames(1, 16667);
    EXPECT_LT(glm::length(mark.transform().position() - coach.transform().position()), 1e-5f);
    const glm::vec3 e = mark.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    // The coach's heading of 30 degrees plus a quarter turn.
    EXPECT_NEAR(e.y, 120.f, 1e-3f);
    EXPECT_NEAR(e.z, 0.f, 1e-3f);
    // A vehicle without a marker size: "Error", the scale of before, and it still follows.
    r.e.store().SetInt("SelectedVehicle", 3);
    GameObject& other = r.e.createObject("Other");
    other.transform().setPosition({-9.f, 0.f, 2.f});
    follow.followObject(&other, false);
    // One line in the whole log also shows that none of the five cases above was refused.
    EXPECT_EQ(r.logCount("Error"), 1);
    EXPECT_EQ(mark.transform().localScale(), glm::vec3(10.f, 0.0000001f, 4.f));
    r.e.frames(1, 16667);
    EXPECT_LT(glm::length(mark.transform().position() - glm::vec3(-9.f, 0.f, 2.f)), 1e-5f);
}

TEST(minimapRotation, WaitsTenSecondsThenFollowsGroundPositionAndHeadingFiveTimesASecond) {
    Rig r;
    GameObject& coach = r.e.createObject("Coach");
    coach.setTag("Player");
    coach.transform().setPositionAndRotation({10.f, 2.f, 20.f}, yawDegrees(40.f));
    GameObject& cam = r.e.createObject("MinimapCamera");
    // Pitched to look straight down. The tilt and the height of 80 must survive the following; x,
    // z and heading come from the coach.
    cam.transform().setPositionAndRotation({0.f, 80.f, 0.f}, quatFromEulerDegrees({90.f, 0.f, 0.f}));
    cam.AddComponent<minimapRotation>();
    constexpr std::int64_t frame = 15625;  // 1/64 s
    r.e.frames(639, frame);                // just under 10 s
    EXPECT_EQ(cam.transform().position(), glm::vec3(0.f, 80.f, 0.f));
    // Frame 641 is at about 10.02 s, just past the wait.
    r.e.frames(2, frame);
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(10.f, 80.f, 20.f)), 1e-4f);
    const glm::vec3 e = cam.transform().eulerAngles();
    EXPECT_NEAR(e.x, 90.f, 1e-2f);
    // Adding 360 before the remainder maps a negative angle and its positive twin to the same
    // value, so -320 and 40 compare equal.
    EXPECT_NEAR(std::fmod(e.y + 360.f, 360.f), 40.f, 1e-2f);
    EXPECT_EQ(r.logCount("Coach (Transform)"), 1);
    // Moved, the vehicle is caught up with within 0.2 s, not at once.
    r.e.frames(3, frame);
    coach.transform().setPositionAndRotation({-5.f, 2.f, 7.f}, yawDegrees(-70.f));
    r.e.frames(1, frame);
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(10.f, 80.f, 20.f)), 1e-4f);
    r.e.frames(13, frame);
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(-5.f, 80.f, 7.f)), 1e-4f);
    EXPECT_NEAR(std::fmod(cam.transform().eulerAngles().y + 360.f, 360.f), 290.f, 1e-2f);
}

TEST(minimapRotation, StandsOverAnAuthoredSpawnPointUntilThePlayerIsFound) {
    Rig r;
    GameObject& spawn = r.e.createObject("SpawnPoint");
    spawn.transform().setPositionAndRotation({-30.f, 0.f, 12.f}, yawDegrees(90.f));
    GameObject& cam = r.e.createObject("MinimapCamera");
    cam.transform().setPositionAndRotation({0.f, 80.f, 0.f}, quatFromEulerDegrees({90.f, 0.f, 0.f}));
    auto& mini = cam.AddComponent<minimapRotation>();
    // Set before the first frame, which is why the camera takes its place at once instead of
    // waiting ten seconds.
    mini.playerTransform = &spawn;
    mini.targetTransform = &spawn;
    r.e.frames(1, 15625);
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(-30.f, 80.f, 12.f)), 1e-4f);
    EXPECT_NEAR(std::fmod(cam.transform().eulerAngles().y + 360.f, 360.f), 90.f, 1e-2f);
    GameObject& coach = r.e.createObject("Coach");
    coach.setTag("Player");
    // Shares x and heading with the spawn point, so z, 40 against 12, tells which of the two is
    // followed.
    coach.transform().setPositionAndRotation({-30.f, 2.f, 40.f}, yawDegrees(90.f));
    r.e.frames(640, 15625);  // past 10 s: the coach, not the spawn point
    EXPECT_LT(glm::length(cam.transform().position() - glm::vec3(-30.f, 80.f, 40.f)), 1e-4f);
}

} // namespace
