#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class PointsController;

enum class TrafficLightState { red = 0, orange = 1, green = 2 };

// A traffic light: cycles red, orange, green on a one-second counter and judges the player's
// vehicle once, on its first entry into the light's trigger volume.
//
// The lamps show the state of the step before, so the judged state runs one second ahead of
// what the player sees; the level's timing is tuned around that, so it is kept.
class TrafficController : public Component {
public:
    TrafficLightState trafficLightstate = TrafficLightState::red;
    Ref<GameObject> redLight, orangeLight, greenLight;
    Ref<PointsController> pointsController;
    int redTime = 10;
    int orangeTime = 2;
    int greenTime = 10;
    int timeUsing = 0;
    bool usedOnce = false;

    static void bind(Binder<TrafficController>& b);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void SetTrafficLights();
    // One counter step: advance, show the lamps, then update the state.
    void step();

private:
    Task WaitForTrafficLights();
};

} // namespace cl
