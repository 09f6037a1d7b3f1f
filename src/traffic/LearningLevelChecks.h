#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class LightController;
class PointsController;
class VehicleController;

enum class TypeOfLevelCheck {
    Indicators = 0,
    StopSign = 1,
    TrafficLights = 2,
    SpeedLimit = 3,
    PickingPassengers = 4,
    DroppingPassengers = 5,
};

// A lesson checkpoint of the learning levels: a trigger volume that rewards the player once for
// signalling on entry (Indicators) or for stopping inside it (StopSign), then switches itself
// off. The other kinds only record the vehicle; traffic lights judge themselves.
class LearningLevelChecks : public Component {
public:
    // The stop test's threshold, in the vehicle controller's speed measure.
    static constexpr float kStoppedSpeed = 1.f;

    TypeOfLevelCheck typeOfLevelCheck = TypeOfLevelCheck::Indicators;
    Ref<PointsController> pointsController;
    Ref<LightController> lightController;    // recorded on entry
    Ref<VehicleController> carControllerV2;  // recorded on entry

    static void bind(Binder<LearningLevelChecks>& b);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
};

} // namespace cl
