#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A crowd that is there only while the player's vehicle is near: `people` shows within
// `distanceFromGangster` of this object (hidden at exactly that distance).
class PeopleActive : public Component {
public:
    Ref<GameObject> gangster;  // replaced at start by the vehicle tagged "Player"
    float distanceFromGangster = 50.f;
    Ref<GameObject> people;

    static void bind(Binder<PeopleActive>& b);
    void Start() override;
    void Update() override;
};

} // namespace cl
