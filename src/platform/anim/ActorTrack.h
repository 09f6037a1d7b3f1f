#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animation.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class Cutscene;

// A track group of a cutscene: keyed poses played on an actor while the cutscene runs, timed
// by the cutscene's clock. The actor is bound at run time (SetActor), so one authored door
// animation opens the door of whichever vehicle the player drives. Keys are offsets from the
// actor's pose when the cutscene started, as in an animation clip; the actor keeps the last
// key's pose when the cutscene ends.
class ActorTrack : public Component {
public:
    Ref<Cutscene> cutscene;
    Ref<GameObject> actor;
    std::vector<AnimationKey> keys;

    static void bind(Binder<ActorTrack>& b);

    void SetActor(GameObject* a);

    void LateUpdate() override;

private:
    bool running_ = false;
    glm::vec3 restPosition_{0.f};
    glm::quat restRotation_{1.f, 0.f, 0.f, 0.f};
};

} // namespace cl
