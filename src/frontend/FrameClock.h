#pragma once
#include <cstdint>

namespace cl {

// The played window's game time: each drawn frame steps the real time elapsed since the one
// before, clamped as the engine clamps a frame (0 to Time::kMaxFrameUs), so the game runs at its
// own pace whatever the frame rate. The first frame, with nothing before it, steps `firstUs`.
class FrameClock {
public:
    explicit FrameClock(std::int64_t firstUs) : firstUs_(firstUs) {}
    // Microseconds to step for a frame that starts at `nowUs` (any steady clock).
    std::int64_t tick(std::int64_t nowUs);

private:
    std::int64_t firstUs_;
    std::int64_t lastUs_ = 0;
    bool started_ = false;
};

} // namespace cl
