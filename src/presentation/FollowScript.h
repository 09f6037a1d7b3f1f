#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A flat marker under a vehicle or its trailer: it sits at the followed object, turned to its
// heading, scaled to the chosen vehicle's footprint.
class FollowScript : public Component {
public:
    Ref<GameObject> followTransform;
    // Operations bound by name take one argument: a binding's followObject(object) uses this
    // authored flag for the second.
    bool isTrailer = false;

    static void bind(Binder<FollowScript>& b);

    void followObject(GameObject* toFollow, bool trailer);

    void Update() override;

private:
    void followBound(GameObject* toFollow);
};

} // namespace cl
