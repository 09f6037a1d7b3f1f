#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Text;

// The dashboard display's readings: engine speed, road speed and gear. Each late frame step it
// takes them from the DashboardReadings the vehicle controller writes on `vehicle` (the object
// tagged "Player" when none is set) and shows them on its gauges' texts, those that are set.
class VelkDashboardInputs : public Component {
public:
    float RPM = 0.f;
    float KMH = 0.f;
    float Gear = 0.f;
    Ref<GameObject> vehicle;
    Ref<Text> rpmText;
    Ref<Text> kmhText;
    Ref<Text> gearText;

    static void bind(Binder<VelkDashboardInputs>& b);

    void LateUpdate() override;
};

} // namespace cl
