#pragma once
#include "objectives/VehicleParkingPoint.h"

namespace cl {

// A parking point with a second completion event, raised FurtherDelay seconds of game time after
// the first (a later exit does not cancel it), and an operation that snaps an object onto it.
class VehicleParkingPointDelayed : public VehicleParkingPoint {
public:
    float FurtherDelay = 0.f;
    Event _OnParkingCompleteDelayed;

    static void bind(Binder<VehicleParkingPointDelayed>& b);

    void MoveAndRotateToThis(GameObject* obj);
    // Delayed call by name.
    void InvokeOnDelayedFurther();

protected:
    void completed() override;
};

} // namespace cl
