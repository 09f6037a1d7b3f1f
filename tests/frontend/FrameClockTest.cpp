#include <gtest/gtest.h>

#include "frontend/FrameClock.h"
#include "platform/core/Engine.h"

namespace cl {
namespace {

// Each played frame steps the real time since the one before: a 50 ms frame is 50 ms of game
// time, a 5 ms one 5 ms; a stall counts as the engine's longest frame; a clock that steps back
// gives no time.
TEST(FrameClock, StepsTheRealTimeBetweenFramesClampedAsTheEngineClamps) {
    struct Case {
        std::int64_t nowUs, expectUs;
    };
    const Case cases[] = {{1'000'000, 16667},       // the first frame: the nominal frame time
                          {1'050'000, 50000},       // 50 ms
                          {1'055'000, 5000},        // 5 ms
                          {1'055'000, 0},           // no time at all
                          {4'055'000, Time::kMaxFrameUs},  // a 3 s stall
                          {4'000'000, 0}};          // the clock stepped back
    FrameClock clock(16667);
    for (const Case& c : cases) EXPECT_EQ(clock.tick(c.nowUs), c.expectUs) << "at " << c.nowUs;
}

TEST(FrameClock, GameTimeFollowsTheFramesTimeAndPhysicsKeepsItsFixedStep) {
    Engine e;
    FrameClock clock(16667);
    std::int64_t now = 0;
    e.frame(clock.tick(now));
    const Time before = e.time();
    e.frame(clock.tick(now += 50000));
    EXPECT_EQ(e.time().timeUs - before.timeUs, 50000);
    EXPECT_EQ(e.time().fixedTimeUs - before.fixedTimeUs, 60000) << "three whole 20 ms steps in the 66.7 ms so far";
    const Time mid = e.time();
    e.frame(clock.tick(now += 5000));
    EXPECT_EQ(e.time().timeUs - mid.timeUs, 5000);
}

} // namespace
} // namespace cl
