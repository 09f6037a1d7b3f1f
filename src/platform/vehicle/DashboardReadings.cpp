/*
 * Binds the three gauge fields by name; nothing is computed here.
 */
#include "platform/vehicle/DashboardReadings.h"

namespace cl {

void DashboardReadings::bind(Binder<DashboardReadings>& b) {
    b.field("RPM", &DashboardReadings::RPM).field("KMH", &DashboardReadings::KMH).field("Gear", &DashboardReadings::Gear);
}

} // namespace cl
