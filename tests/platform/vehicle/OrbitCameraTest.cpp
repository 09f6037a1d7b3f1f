/*
 * Runs an orbit camera against a still target and reads back the pose it gives to a separate
 * camera object. The fixture puts the component on a rig and hands it target and view by pointer;
 * the tests then step frames of 16667 µs and check yaw, position and look direction. Yaw builds up
 * from frame to frame, so the angle expected at one point depends on the phases before it.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/OrbitCamera.h"

namespace cl {
namespace {

struct Orbit : ::testing::Test {
    // Has to stay the first member: the references below are initialised from it, in declaration
    // order.
    Engine e;
    GameObject& target = e.createObject("Stand");
    GameObject& cam = e.createObject("Camera");
    GameObject& rig = e.createObject("Rig");
    OrbitCamera& orbit = rig.AddComponent<OrbitCamera>();
    Orbit() {
        e.log().setEcho(false);
        target.transform().setPosition({5, 0, 5});
        orbit.target = &target;
        orbit.view = &cam;
        orbit.distance = 10;
        orbit.height = 3;
        orbit.lookHeight = 1;
        orbit.degreesPerSecond = 90;
    }
    // The camera looks at the point above the target's pivot.
    void expectLooksAtTarget() {
        const glm::vec3 to = glm::normalize(target.transform().position() + glm::vec3(0, 1, 0) - cam.transform().position());
        EXPECT_NEAR(glm::dot(cam.transform().forward(), to), 1.f, 1e-4f);
    }
};

TEST_F(Orbit, CirclesTheTargetAtItsDistanceAndHeight) {
    // 30 frames are 500010 µs, so the yaw comes to 45.0009, inside the tolerance.
    e.frames(30, 16667);  // half a second at 90 degrees a second
    EXPECT_NEAR(orbit.yaw, 45.f, 1e-2f);
    const glm::vec3 off = cam.transform().position() - target.transform().position();
    EXPECT_NEAR(off.y, 3.f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec2(off.x, off.z)), 10.f, 1e-3f);
    EXPECT_NEAR(off.x, off.z, 1e-2f);  // 45 degrees round from the front
    expectLooksAtTarget();
    EXPECT_EQ(rig.transform().position(), glm::vec3(0.f));  // the rig itself stays
}

TEST_F(Orbit, DisabledItLeavesTheCameraWhereItIs) {
    orbit.setEnabled(false);
    cam.transform().setPosition({1, 2, 3});
    e.frames(10, 16667);
    EXPECT_EQ(cam.transform().position(), glm::vec3(1, 2, 3));
    orbit.setEnabled(true);
    e.frame(16667);
    expectLooksAtTarget();
}

TEST_F(Orbit, HeldTurnControlsTurnItTheirWayInsteadOfTheDrift) {
    GameObject& l = e.createObject("TurnLeft");
    GameObject& r = e.createObject("TurnRight");
    orbit.turnLeft = &l.AddComponent<InputControl>();
    orbit.turnRight = &r.AddComponent<InputControl>();
    orbit.degreesPerSecond = 10;
    orbit.turnDegreesPerSecond = 60;
    ASSERT_TRUE(orbit.turnLeft->press());
    e.frames(30, 16667);
    // From 0, half a second at 60 gives -30; with the drift of 10 added it would read -25.
    EXPECT_NEAR(orbit.yaw, -30.f, 1e-2f);
    orbit.turnLeft->release();
    ASSERT_TRUE(orbit.turnRight->press());
    e.frames(60, 16667);
    EXPECT_NEAR(orbit.yaw, 30.f, 1e-2f);
    ASSERT_TRUE(orbit.turnLeft->press());  // both held: neither wins
    e.frames(30, 16667);
    // With both held the drift is back: 30 plus half a second at 10 degrees a second.
    EXPECT_NEAR(orbit.yaw, 35.f, 1e-2f);
}

} // namespace
} // namespace cl
