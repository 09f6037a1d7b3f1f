#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cl {

// The game's conventions: left-handed, y up, z forward, x right; Euler angles in degrees,
// applied in the order z, x, y (roll, then pitch, then yaw).
inline constexpr glm::vec3 kForward{0.f, 0.f, 1.f};
inline constexpr glm::vec3 kRight{1.f, 0.f, 0.f};
inline constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
// Angles in [0, 360).
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);
// The unsigned angle in degrees between two directions, 0 to 180; 0 when either is zero.
float unsignedAngleDegrees(const glm::vec3& from, const glm::vec3& to);
// Rotation about the y axis by the given degrees.
glm::quat yawDegrees(float degrees);

} // namespace cl
