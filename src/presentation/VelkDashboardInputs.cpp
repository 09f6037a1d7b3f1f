/*
 * Copies the vehicle's readings into its own fields in the late step, then prints those fields,
 * rounded, on the texts that are set.
 */
#include "presentation/VelkDashboardInputs.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardReadings.h"

namespace cl {

void VelkDashboardInputs::bind(Binder<VelkDashboardInputs>& b) {
    b.field("RPM", &VelkDashboardInputs::RPM)
        .field("KMH", &VelkDashboardInputs::KMH)
        .field("Gear", &VelkDashboardInputs::Gear)
        .field("vehicle", &VelkDashboardInputs::vehicle)
        .field("rpmText", &VelkDashboardInputs::rpmText)
        .field("kmhText", &VelkDashboardInputs::kmhText)
        .field("gearText", &VelkDashboardInputs::gearText);
}

void VelkDashboardInputs::LateUpdate() {
    // The tag lookup is not stored, so while `vehicle` is unset a vehicle that appears later is
    // still found.
    GameObject* v = vehicle ? vehicle.get() : engine().FindWithTag("Player");
    // Readings are taken from the root, so `vehicle` may be a child; without readings the last
    // values stay on show.
    if (const auto* d = v ? v->root()->GetComponent<DashboardReadings>() : nullptr) {
        RPM = d->RPM;
        KMH = d->KMH;
        Gear = d->Gear;
    }
    if (Text* t = rpmText.get()) t->SetText(std::to_string(int(std::lround(RPM))) + " rpm");
    if (Text* t = kmhText.get()) t->SetText(std::to_string(int(std::lround(KMH))) + " km/h");
    if (Text* t = gearText.get()) t->SetText(Gear < 0.f ? "R" : std::to_string(int(std::lround(Gear))));
}

} // namespace cl
