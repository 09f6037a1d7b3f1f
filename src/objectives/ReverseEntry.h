#pragma once
#include <string>

namespace cl {

class Transform;

// The reverse-entry test of bays and parking points: A is the unsigned angle, 0 to 180 degrees,
// between the bay's backward direction and the entering object's forward direction; a vehicle
// that backed in faces out of the bay, so A is small.
//
// A is rounded to a thousandth of a degree: the directions come from float rotations, so a
// vehicle authored at exactly 45 degrees arrives a few millionths off, and the rounding puts the
// pass/fail boundary where the author set it (44.9 passes, 45 fails).
float reverseEntryAngle(const Transform& bay, const Transform& entering);
inline bool reverseEntryPasses(float angle) { return angle < 45.f; }
// The angle as the diagnostic line writes it: shortest form (44.9, 180).
std::string angleText(float angle);

} // namespace cl
