#pragma once

namespace cl {

class TypeRegistry;

// FinalDestination, VehicleParkingPoint, VehicleParkingPointDelayed.
void registerObjectivesTypes(TypeRegistry& types);

} // namespace cl
