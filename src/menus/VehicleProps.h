#pragma once
#include <memory>
#include <string>

#include "platform/core/Codec.h"
#include "platform/render/Material.h"

namespace cl {

// One vehicle of the menu's catalogue, in catalogue index order: the index is what the menu
// stores under "SelectedVehicle" and what the level maps to the vehicle it spawns.
struct VehicleProps {
    using IsRecordType = void;
    std::string NameOfVeh;
    int PriceOfVeh = 0;
    Ref<GameObject> VehicleObject;      // the display model; exactly one is active at a time
    std::shared_ptr<Material> BusMat;   // the body material, shared with the level's vehicles

    template <class B>
    static void bind(B& b) {
        b.field("NameOfVeh", &VehicleProps::NameOfVeh)
            .field("PriceOfVeh", &VehicleProps::PriceOfVeh)
            .field("VehicleObject", &VehicleProps::VehicleObject)
            .field("BusMat", &VehicleProps::BusMat);
    }
};

} // namespace cl
