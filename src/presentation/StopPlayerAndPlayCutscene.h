#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Rigidbody;
class Timeline;

// A trigger volume that takes the player's vehicle for a timeline: the vehicle is held still
// (kinematic) while `director` plays, released after the timeline's length, and then
// OnEndOfCutscene is raised. It fires once: its object goes inactive on entry.
class StopPlayerAndPlayCutscene : public Component {
public:
    Ref<Timeline> director;
    Ref<Rigidbody> playerBody;
    Event OnEndOfCutscene;

    static void bind(Binder<StopPlayerAndPlayCutscene>& b);

    void ReEnableVehicle();

    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
