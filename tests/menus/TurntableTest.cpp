/*
 * Runs a turntable for 60 frames of 50 ms: 3 s at 30 degrees per second gives 90. With timeScale
 * at 0, another second of frames must leave it there, where real time would reach 120.
 */
#include <gtest/gtest.h>

#include "menus/Turntable.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace cl {
namespace {

TEST(Turntable, TurnsAboutItsUpAtItsRateOfGameTime) {
    Engine e;
    e.log().setEcho(false);
    GameObject& stand = e.createObject("Stand");
    stand.AddComponent<Turntable>().degreesPerSecond = 30.f;
    e.frames(60, 50000);  // 3 s
    EXPECT_NEAR(eulerDegreesFromQuat(stand.transform().localRotation()).y, 90.f, 1e-2f);
    e.time().timeScale = 0.f;
    e.frames(20, 50000);
    EXPECT_NEAR(eulerDegreesFromQuat(stand.transform().localRotation()).y, 90.f, 1e-2f);
}

} // namespace
} // namespace cl
