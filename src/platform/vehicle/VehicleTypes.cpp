/*
 * Registers the vehicle components with the type registry it is handed, giving each one a string
 * equal to its class name.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DashboardReadings.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/FixedCameraSystem.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/SteeringWheelInput.h"
#include "platform/vehicle/VehicleController.h"

namespace cl {

void registerVehicleTypes(TypeRegistry& types) {
    types.add<VehicleController>("VehicleController");
    types.add<ChaseCamera>("ChaseCamera");
    types.add<OrbitCamera>("OrbitCamera");
    types.add<DashboardReadings>("DashboardReadings");
    types.add<EngineSound>("EngineSound");
    // No included header is named after TyreSound; its declaration arrives through one of the
    // other vehicle headers, so removing an include that looks unneeded can break this line.
    types.add<TyreSound>("TyreSound");
    types.add<SteeringWheelInput>("SteeringWheelInput");
    types.add<FixedCameraSystem>("FixedCameraSystem");
}

} // namespace cl
