/*
 * Keeps a flat marker under a followed object. followObject stores the object and picks the
 * marker's scale from the saved "SelectedVehicle" and the trailer flag; Update then copies
 * position and heading each frame. The scale is chosen only in that call, so a later change of the
 * selection shows after the next one.
 */
#include "presentation/FollowScript.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"

namespace cl {

void FollowScript::bind(Binder<FollowScript>& b) {
    b.field("followTransform", &FollowScript::followTransform).field("isTrailer", &FollowScript::isTrailer);
    b.op("followObject", &FollowScript::followBound);
}

void FollowScript::followBound(GameObject* toFollow) { followObject(toFollow, isTrailer); }

void FollowScript::followObject(GameObject* toFollow, bool trailer) {
    // Stored before the selection is checked: with a selection outside 0..2 the marker still
    // follows and keeps its former scale.
    followTransform = toFollow;
    const int v = engine().store().GetInt("SelectedVehicle");
    // A height of a millionth keeps the marker a flat decal without a zero scale.
    if (!trailer && v >= 0 && v <= 2) transform().setLocalScale({15.f, 0.000001f, 5.1916f});
    else if (trailer && v == 0) transform().setLocalScale({10.f, 0.000001f, 4.4f});
    else if (trailer && v == 1) transform().setLocalScale({15.f, 0.000001f, 4.f});
    else if (trailer && v == 2) transform().setLocalScale({10.f, 0.0000001f, 4.f});
    else engine().log().line("Error");
}

void FollowScript::Update() {
    GameObject* f = followTransform.get();
    if (!f) return;
    transform().setPosition(f->transform().position());
    // Pitch and roll are dropped so the marker stays level. The quarter turn brings its long side,
    // local x, onto the followed object's z axis: a heading of 30 gives a yaw of 120.
    transform().setEulerAngles({0.f, f->transform().eulerAngles().y + 90.f, 0.f});
}

} // namespace cl
