/*
 * Measures how far an entering object is from facing straight out of a bay, and turns that angle
 * into text.
 */
#include "objectives/ReverseEntry.h"

#include <charconv>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace cl {

float reverseEntryAngle(const Transform& bay, const Transform& entering) {
    const float a = unsignedAngleDegrees(-bay.forward(), entering.forward());
    // 44.99996 becomes 45 here and so fails the under-45 test.
    return float(std::round(double(a) * 1000.0) / 1000.0);
}

std::string angleText(float angle) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, angle);
    return std::string(buf, r.ptr);
}

} // namespace cl
