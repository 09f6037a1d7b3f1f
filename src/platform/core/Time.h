#pragma once
#include <cstdint>

namespace cl {

// The game clock. Scaled game time is an integer count of microseconds so that schedules such
// as "every 0.3 s, first after 1 s" stay exact however long a level runs.
struct Time {
    static constexpr std::int64_t kFixedStepUs = 20000;  // 0.02 s
    static constexpr std::int64_t kMaxFrameUs = 333333;  // a stalled frame counts as at most 1/3 s
    // Enough for the longest frame at time scale 1; a larger scale beyond it drops game time
    // rather than letting one slow frame make the next one slower still.
    static constexpr int kMaxFixedStepsPerFrame = int((kMaxFrameUs + kFixedStepUs - 1) / kFixedStepUs);

    std::int64_t timeUs = 0;          // scaled game time since start
    std::int64_t unscaledTimeUs = 0;  // unscaled time since start
    std::int64_t fixedTimeUs = 0;     // game time of the last fixed step
    std::int64_t frameCount = 0;
    float timeScale = 1.f;
    float deltaTime = 0.f;          // scaled seconds of this frame (the fixed step inside one)
    float unscaledDeltaTime = 0.f;  // unscaled seconds of this frame
    bool inFixedStep = false;

    float time() const { return float(double(timeUs) * 1e-6); }
    float unscaledTime() const { return float(double(unscaledTimeUs) * 1e-6); }
    static float fixedDeltaTime() { return float(kFixedStepUs) * 1e-6f; }
    static std::int64_t toUs(double seconds);
};

} // namespace cl
