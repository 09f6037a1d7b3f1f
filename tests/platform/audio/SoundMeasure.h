#pragma once
#include <cmath>
#include <vector>

namespace cl::test {

// The fundamental of interleaved stereo output, in hertz, from its autocorrelation between
// 30 and 200 Hz: the shortest lag that correlates nearly as well as the best one, so a signal
// repeating every period is not read as an octave lower.
inline double fundamentalHz(const std::vector<float>& stereo, int rate) {
    std::vector<double> x;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) x.push_back(0.5 * (stereo[i] + stereo[i + 1]));
    const int lo = rate / 200, hi = rate / 30;
    if (int(x.size()) < 2 * hi) return 0;
    std::vector<double> r(size_t(hi) + 1, 0.0);
    double best = 0;
    for (int lag = lo; lag <= hi; ++lag) {
        double s = 0, a = 0, b = 0;
        for (size_t i = 0; i + size_t(lag) < x.size(); ++i) {
            s += x[i] * x[i + size_t(lag)];
            a += x[i] * x[i];
            b += x[i + size_t(lag)] * x[i + size_t(lag)];
        }
        r[size_t(lag)] = a > 0 && b > 0 ? s / std::sqrt(a * b) : 0;
        best = std::max(best, r[size_t(lag)]);
    }
    for (int lag = lo + 1; lag < hi; ++lag)
        if (r[size_t(lag)] >= 0.9 * best && r[size_t(lag)] >= r[size_t(lag) - 1] && r[size_t(lag)] >= r[size_t(lag) + 1])
            return double(rate) / lag;
    return 0;
}

inline double rms(const std::vector<float>& stereo) {
    double s = 0;
    for (float v : stereo) s += double(v) * v;
    return stereo.empty() ? 0 : std::sqrt(s / double(stereo.size()));
}

} // namespace cl::test
