#pragma once
#include <string>

#include "platform/core/Value.h"

namespace cl {

class Transform;

// An object's transform as `set OBJECT Transform FIELD VALUE` and `expect field OBJECT
// Transform FIELD ...` see it: `position`, `rotation` (world), `localPosition`,
// `localRotation`, `localScale` and `scale` (world: the local scale times the parents'). Rotations
// are Euler angles in degrees [x, y, z]. Setting a world scale under a rotated parent keeps only
// what a per-axis scale can say, as every engine's lossy scale does.
bool isTransformRotation(const std::string& field);
bool readTransformField(const Transform& t, const std::string& field, Value& out, std::string& error);
bool writeTransformField(Transform& t, const std::string& field, const Value& v, std::string& error);

} // namespace cl
