#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Cutscene;

// A trigger volume that plays `cutscene` each time the player's vehicle enters and `close` each
// time it leaves.
class scriptforCutscene : public Component {
public:
    Ref<Cutscene> cutscene;
    Ref<Cutscene> close;

    static void bind(Binder<scriptforCutscene>& b);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace cl
