/*
 * Defines two final bays that end a hold through finishAndLeave(), one of which also shows and
 * hides a message object.
 */
#include "objectives/FinalDestination1.h"

#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"

namespace cl {

void FinalDestination1::bind(Binder<FinalDestination1>& b) {
    bindFinal(b);
    b.field("msg", &FinalDestination1::msg);
}

// Called in place of starting the hold, so the message appears without any time being counted.
void FinalDestination1::wrongWay() {
    if (GameObject* m = msg.get()) m->SetActive(true);
}

void FinalDestination1::leftBay() {
    if (GameObject* m = msg.get()) m->SetActive(false);
}

void FinalDestination1::completed() { finishAndLeave(); }

void FinalDestinationCheck::bind(Binder<FinalDestinationCheck>& b) { bindFinal(b); }

void FinalDestinationCheck::completed() { finishAndLeave(); }

} // namespace cl
