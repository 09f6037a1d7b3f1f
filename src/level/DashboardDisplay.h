#pragma once
#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

class GameControllerScript;
class Text;

// The HUD's speedometer and gear, read from the player's vehicle's dashboard readings: the
// speed in whole km/h and "D" or "R", the latter as soon as the brake has the coach backing up.
// The panel shows while the engine runs (the driver's input is allowed) and hides otherwise, so
// before the engine starts its place is the engine button's.
class DashboardDisplay : public Component {
public:
    Ref<GameControllerScript> _gameController;  // found by type at start when not authored
    Ref<GameObject> panel;
    Ref<Text> speedText;
    Ref<Text> gearText;
    glm::vec4 driveColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 reverseColor{1.f, 0.7f, 0.1f, 1.f};

    static void bind(Binder<DashboardDisplay>& b);

    void Start() override;
    void Update() override;
};

} // namespace cl
