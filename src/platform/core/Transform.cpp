#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace cl {

glm::vec3 Transform::position() const {
    const GameObject* p = owner_.parent();
    if (!p) return localPosition_;
    return p->transform().transformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
    const GameObject* p = owner_.parent();
    return p ? glm::normalize(p->transform().rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    const GameObject* p = owner_.parent();
    return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    const GameObject* par = owner_.parent();
    localPosition_ = par ? par->transform().inverseTransformPoint(p) : p;
}

void Transform::setRotation(const glm::quat& q) {
    const GameObject* par = owner_.parent();
    localRotation_ = glm::normalize(par ? glm::inverse(par->transform().rotation()) * q : q);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEulerDegrees(d)); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { localRotation_ = quatFromEulerDegrees(d); }

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kUp; }

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.f), localScale_);
    const GameObject* p = owner_.parent();
    return p ? p->transform().localToWorld() * m : m;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    owner_.setParentRaw(parent ? &parent->gameObject() : nullptr);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.f);
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
}

const std::vector<GameObject*>& Transform::children() const { return owner_.children(); }

Transform* Transform::child(size_t i) const {
    const auto& c = owner_.children();
    return i < c.size() ? &c[i]->transform() : nullptr;
}

Transform* Transform::root() { return &owner_.root()->transform(); }

Transform* Transform::find(std::string_view path) const {
    GameObject* o = owner_.findChild(path);
    return o ? &o->transform() : nullptr;
}

void Transform::rotate(const glm::vec3& localEulerDegrees) {
    localRotation_ = glm::normalize(localRotation_ * quatFromEulerDegrees(localEulerDegrees));
}

} // namespace cl
