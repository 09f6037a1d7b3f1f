#pragma once
#include <chrono>
#include <cstdint>

namespace cl {

// Wall-clock readings the game takes (local date-time, real time since start). Headless runs
// use the stepped mode, which derives both from the frames stepped so far, so a run is the same
// every time; the windowed game uses the real clock. Either can be shifted, as when the player
// sets the device clock back.
class Clock {
public:
    enum class Mode { Real, Stepped };
    // Stepped mode starts at 2026-01-01 12:00:00 local time unless told otherwise.
    static constexpr std::int64_t kSteppedEpochUs = 1767268800LL * 1000000LL;

    explicit Clock(Mode m = Mode::Stepped);
    Mode mode() const { return mode_; }

    // Microseconds since the Unix epoch, local time.
    std::int64_t localNowUs() const;
    double realtimeSinceStartup() const;

    void advance(std::int64_t unscaledUs) { steppedUs_ += unscaledUs; }
    void shiftLocal(std::int64_t us) { shiftUs_ += us; }

private:
    Mode mode_;
    std::chrono::steady_clock::time_point start_;
    std::int64_t realEpochAtStartUs_ = 0;
    std::int64_t steppedUs_ = 0;
    std::int64_t shiftUs_ = 0;
};

} // namespace cl
