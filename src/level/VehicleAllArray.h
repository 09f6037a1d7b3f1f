#pragma once
#include "platform/core/Codec.h"

namespace cl {

// The four variant templates of one catalogue vehicle, in the level controller's truckArray.
struct VehicleAllArray {
    using IsRecordType = void;
    Ref<GameObject> RootVehicle;
    Ref<GameObject> TowVehicle;
    Ref<GameObject> LuggageCarrierVehicle;
    Ref<GameObject> CarCarrierVehicle;

    template <class B>
    static void bind(B& b) {
        b.field("RootVehicle", &VehicleAllArray::RootVehicle)
            .field("TowVehicle", &VehicleAllArray::TowVehicle)
            .field("LuggageCarrierVehicle", &VehicleAllArray::LuggageCarrierVehicle)
            .field("CarCarrierVehicle", &VehicleAllArray::CarCarrierVehicle);
    }
};

} // namespace cl
