/*
 * Converts between Euler angles in degrees and quaternions, and measures the angle between
 * directions. eulerDegreesFromQuat undoes the y, x, z product built by quatFromEulerDegrees, so
 * the two must keep the same order.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {
float wrap360(float d) {
    float r = std::fmod(d, 360.f);
    if (r < 0.f) r += 360.f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would break the
    // [0, 360) range.
    if (r >= 360.f) r -= 360.f;
    return r;
}
} // namespace

glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]. Pitch from the z column's y component.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    // asin gives only -90 to 90, so a pitch of 100 reads back as (80, 180, 180), the same
    // rotation.
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

float unsignedAngleDegrees(const glm::vec3& from, const glm::vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const float c = std::clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return glm::degrees(std::acos(c));
}

glm::quat yawDegrees(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

} // namespace cl
