#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A projector hovering over an objective: placed over it, at its own height, when it starts.
class ObjectiveProjectorScript : public Component {
public:
    Ref<GameObject> objectiveTransform;

    static void bind(Binder<ObjectiveProjectorScript>& b);
    void Start() override;
};

// A projector that follows the player's vehicle from 350 m above, turned a quarter round from
// it; started by a scene event with the vehicle, then kept over it five times a second.
class ProjectorScript : public Component {
public:
    Ref<GameObject> targetTransform;

    static void bind(Binder<ProjectorScript>& b);
    void followPlayer(GameObject* playerTransform);
    void follow();  // the repeating step

private:
    void face();
};

} // namespace cl
