#pragma once
#include "platform/core/Engine.h"

namespace cl {

// The gauges of a vehicle: a VehicleController on the same object writes them every step.
class DashboardReadings : public Component {
public:
    float RPM = 0.f;
    float KMH = 0.f;
    float Gear = 0.f;  // -1 reverse, else 1 to 5

    static void bind(Binder<DashboardReadings>& b);
};

} // namespace cl
