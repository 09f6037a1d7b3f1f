/*
 * Ends a hold by queuing the level clear, with an optional placement and cutscene. Start looks up
 * the player for that placement and begins the sign checks. The base classes handle entry, exit
 * and timing, and HoldBay's Update calls completed().
 */
#include "objectives/FinalDestinationhilliBus.h"

#include "level/GameControllerScript.h"
#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"

namespace cl {

void FinalDestinationhilliBus::bind(Binder<FinalDestinationhilliBus>& b) {
    bindFinal(b);
    b.field("cutscene", &FinalDestinationhilliBus::cutscene)
        .field("invoketym", &FinalDestinationhilliBus::invoketym)
        .field("isCutsceneRequired", &FinalDestinationhilliBus::isCutsceneRequired)
        .field("truckFinalPosition", &FinalDestinationhilliBus::truckFinalPosition)
        .field("player", &FinalDestinationhilliBus::player);
    b.op("nxtlvl", &FinalDestinationhilliBus::nxtlvl);
}

void FinalDestinationhilliBus::Start() {
    player = engine().FindWithTag("Player");
    startChecks();
}

void FinalDestinationhilliBus::completed() {
    // Queued whether or not a cutscene is required; with invoketym at 8 the clear comes 8 s after
    // the hold, however long the cutscene runs.
    Invoke("nxtlvl", invoketym);
    if (isCutsceneRequired) {
        if (GameObject* p = player.get(); p && truckFinalPosition) {
            const Transform& at = truckFinalPosition->transform();
            p->transform().setPositionAndRotation(at.position(), at.rotation());
        }
        if (Cutscene* c = cutscene.get()) c->Play();
        engine().log().line("jklmno");
    }
    // The bay stays in the level, so a raised flag would make Update queue another clear on the
    // next frame.
    startTimer = false;
    engine().log().line("Next Objective");
}

} // namespace cl
