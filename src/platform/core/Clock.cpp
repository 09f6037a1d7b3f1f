/*
 * Both readings come from elapsed time: steady-clock time since construction in real mode, the sum
 * of the advance() steps in stepped mode. shiftLocal() moves only the date-time and leaves the
 * time since startup alone.
 */
#include "platform/core/Clock.h"

#include <ctime>

namespace cl {

Clock::Clock(Mode m) : mode_(m), start_(std::chrono::steady_clock::now()) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The zone offset is read once, here: at UTC+2 it adds 7200 * 1000000 microseconds.
    realEpochAtStartUs_ =
        duration_cast<microseconds>(now.time_since_epoch()).count() + std::int64_t(local.tm_gmtoff) * 1000000;
}

std::int64_t Clock::localNowUs() const {
    if (mode_ == Mode::Stepped) return kSteppedEpochUs + steppedUs_ + shiftUs_;
    using namespace std::chrono;
    return realEpochAtStartUs_ + duration_cast<microseconds>(steady_clock::now() - start_).count() + shiftUs_;
}

double Clock::realtimeSinceStartup() const {
    if (mode_ == Mode::Stepped) return double(steppedUs_) * 1e-6;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

} // namespace cl
