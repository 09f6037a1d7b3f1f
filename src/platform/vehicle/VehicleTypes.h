#pragma once

namespace cl {

class TypeRegistry;

// VehicleController, ChaseCamera, DashboardReadings (InputControl is registered with the UI).
void registerVehicleTypes(TypeRegistry& types);

} // namespace cl
