/*
 * Positions projectors above other objects: one aligns itself once at Start, the other keeps
 * tracking a target handed to it by followPlayer. Both take x and z from the target and keep their
 * own height, except that followPlayer first sets the height from the target. The target is stored
 * there, and the repeating follow step reads it.
 */
#include "objectives/ObjectiveProjectorScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace cl {

void ObjectiveProjectorScript::bind(Binder<ObjectiveProjectorScript>& b) {
    b.field("objectiveTransform", &ObjectiveProjectorScript::objectiveTransform);
}

void ObjectiveProjectorScript::Start() {
    const GameObject* o = objectiveTransform.get();
    if (!o) return;
    const glm::vec3 at = o->transform().position();
    transform().setPosition({at.x, transform().position().y, at.z});
}

void ProjectorScript::bind(Binder<ProjectorScript>& b) {
    b.field("targetTransform", &ProjectorScript::targetTransform);
    // A scene event names the vehicle; the repeating step has no argument (its own name, as
    // an operation of one name takes one kind of argument).
    b.op("followPlayer", &ProjectorScript::followPlayer).op("follow", &ProjectorScript::follow);
}

void ProjectorScript::face() {
    glm::vec3 e = targetTransform->transform().eulerAngles();
    // In degrees: a target heading of 30 gives 120 here, with pitch and roll copied unchanged.
    e.y += 90.f;
    transform().setRotation(quatFromEulerDegrees(e));
}

void ProjectorScript::followPlayer(GameObject* playerTransform) {
    targetTransform = playerTransform;
    if (!playerTransform) return;
    transform().setPosition(playerTransform->transform().position() + glm::vec3(0.f, 350.f, 0.f));
    face();
    InvokeRepeating("follow", 0.f, 0.2f);
}

void ProjectorScript::follow() {
    // The target can be gone by a later tick, and face() dereferences it unchecked.
    if (!targetTransform) return;
    const glm::vec3 at = targetTransform->transform().position();
    transform().setPosition({at.x, transform().position().y, at.z});
    face();
}

} // namespace cl
