/*
 * Reads and writes one vector of a Transform picked by a field name in text, and hands failures
 * back as a message. A write begins with a read, so both take the same names and refuse an unknown
 * one in the same words. The value is decoded in full before the transform is touched, so a failed
 * write changes nothing.
 */
#include "app/runner/TransformFields.h"

#include "platform/core/Codec.h"
#include "platform/core/Transform.h"

namespace cl {

namespace {

constexpr const char* kFields = "position, rotation, scale, localPosition, localRotation or localScale";

// decodeFloats answers with an empty text on success, so a good value also clears any older
// message in `error`.
bool vec3Of(const Value& v, glm::vec3& out, const std::string& field, std::string& error) {
    error = decodeFloats(v, &out[0], 3);
    if (error.empty()) return true;
    error = "Transform." + field + " takes [x, y, z]: " + error;
    return false;
}

} // namespace

bool isTransformRotation(const std::string& field) { return field == "rotation" || field == "localRotation"; }

bool readTransformField(const Transform& t, const std::string& field, Value& out, std::string& error) {
    using V3 = Codec<glm::vec3>;
    if (field == "position") out = V3::encode(t.position());
    else if (field == "localPosition") out = V3::encode(t.localPosition());
    else if (field == "rotation") out = V3::encode(t.eulerAngles());
    else if (field == "localRotation") out = V3::encode(t.localEulerAngles());
    else if (field == "scale") out = V3::encode(t.lossyScale());
    else if (field == "localScale") out = V3::encode(t.localScale());
    else {
        error = "Transform has no field '" + field + "' (" + kFields + ")";
        return false;
    }
    return true;
}

bool writeTransformField(Transform& t, const std::string& field, const Value& v, std::string& error) {
    Value current;
    glm::vec3 x;
    // The value read is thrown away: the call only checks the name, which is why the last branch
    // below can mean nothing but "scale".
    if (!readTransformField(t, field, current, error) || !vec3Of(v, x, field, error)) return false;
    if (field == "position") t.setPosition(x);
    else if (field == "localPosition") t.setLocalPosition(x);
    else if (field == "rotation") t.setEulerAngles(x);
    else if (field == "localRotation") t.setLocalEulerAngles(x);
    else if (field == "localScale") t.setLocalScale(x);
    else {
        const glm::vec3 parent = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.f);
        // One zero axis is enough to refuse, since the division below would give infinity or NaN
        // there.
        if (parent.x == 0.f || parent.y == 0.f || parent.z == 0.f) {
            error = "Transform.scale cannot be set under a parent scaled to zero";
            return false;
        }
        // Undoes the parents' scale per axis: a world scale of 6 under a parent at 2 becomes a
        // local scale of 3.
        t.setLocalScale(x / parent);
    }
    return true;
}

} // namespace cl
