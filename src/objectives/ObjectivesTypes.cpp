#include "objectives/ObjectivesTypes.h"

#include "objectives/FinalDestination.h"
#include "objectives/VehicleParkingPoint.h"
#include "objectives/VehicleParkingPointDelayed.h"

namespace cl {

void registerObjectivesTypes(TypeRegistry& t) {
    t.add<FinalDestination>("FinalDestination");
    t.add<VehicleParkingPoint>("VehicleParkingPoint");
    t.add<VehicleParkingPointDelayed>("VehicleParkingPointDelayed");
}

} // namespace cl
