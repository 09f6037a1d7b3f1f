/*
 * Adds a second, later completion to the parking point: the base class calls completed() after its
 * own event, and that schedules InvokeOnDelayedFurther by name.
 */
#include "objectives/VehicleParkingPointDelayed.h"

#include "platform/core/Engine.h"

namespace cl {

void VehicleParkingPointDelayed::bind(Binder<VehicleParkingPointDelayed>& b) {
    bindPoint(b);
    b.field("FurtherDelay", &VehicleParkingPointDelayed::FurtherDelay)
        .field("_OnParkingCompleteDelayed", &VehicleParkingPointDelayed::_OnParkingCompleteDelayed);
    // completed() schedules the second operation by the same string, so the two spellings must
    // agree.
    b.op("MoveAndRotateToThis", &VehicleParkingPointDelayed::MoveAndRotateToThis)
        .op("InvokeOnDelayedFurther", &VehicleParkingPointDelayed::InvokeOnDelayedFurther);
}

void VehicleParkingPointDelayed::completed() { Invoke("InvokeOnDelayedFurther", FurtherDelay); }

void VehicleParkingPointDelayed::InvokeOnDelayedFurther() { _OnParkingCompleteDelayed.Invoke(); }

void VehicleParkingPointDelayed::MoveAndRotateToThis(GameObject* obj) {
    if (!obj) return;
    obj->transform().setPositionAndRotation(transform().position(), transform().rotation());
}

} // namespace cl
