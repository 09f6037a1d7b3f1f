#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

class GameControllerScript;
class LightController;
class Text;

// Tip points: judges the player's signalling and rule keeping, shows a short coloured message
// and moves the running totals "Tip" and "TipMulti" in the store.
class PointsController : public Component {
public:
    Ref<GameControllerScript> _gameController;
    Ref<Text> ImmedFeedback;
    Ref<LightController> playerLights;

    static void bind(Binder<PointsController>& b);
    void Start() override;

    void LeftIndicatorUse();
    void RightIndicatorUse();
    void HazardLightsUse();
    void LightsONUse();
    void GrantTipPoints(const std::string& text);
    void PunishTipPoints(const std::string& text);
    void PointsSet(const std::string& text, bool reward);
};

} // namespace cl
