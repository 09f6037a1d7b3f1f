/*
 * Times how long a tagged collider stays in the bay and then reports the level clear. An accepted
 * entry sets startTimer, Update adds frame time while it is set, and an exit clears both flag and
 * timer. A full hold goes through complete() to nxtlvl(), directly or by a delayed call when a
 * cutscene is required. The controller is optional: without it the prompts and the level clear are
 * skipped, but the hold and _OnParkingComplete still work.
 */
#include "objectives/FinalDestination.h"

#include "level/GameControllerScript.h"
#include "objectives/ReverseEntry.h"
#include "platform/anim/Cutscene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "signalling/LightController.h"

namespace cl {

void FinalDestination::bind(Binder<FinalDestination>& b) {
    b.field("reverseParking", &FinalDestination::reverseParking)
        .field("timeToClear", &FinalDestination::timeToClear)
        .field("cutscene", &FinalDestination::cutscene)
        .field("desiredTag", &FinalDestination::desiredTag)
        .field("invoketym", &FinalDestination::invoketym)
        .field("isCutsceneRequired", &FinalDestination::isCutsceneRequired)
        .field("truckFinalPosition", &FinalDestination::truckFinalPosition)
        .field("gameManagerScript", &FinalDestination::gameManagerScript)
        .field("_OnParkingComplete", &FinalDestination::_OnParkingComplete)
        .field("startTimer", &FinalDestination::startTimer)
        .field("timer", &FinalDestination::timer)
        .field("player", &FinalDestination::player);
    b.op("DelayedStart", &FinalDestination::DelayedStart).op("nxtlvl", &FinalDestination::nxtlvl);
}

void FinalDestination::note(const std::string& what) {
    engine().log().line("FinalDestination '" + gameObject().name() + "': " + what);
}

void FinalDestination::Start() {
    if (!gameManagerScript) note("no gameManagerScript; this bay shows no prompts and clears no level");
    if (isCutsceneRequired && (!cutscene || !truckFinalPosition))
        note("isCutsceneRequired without a cutscene or a truckFinalPosition; the missing part is skipped");
    Invoke("DelayedStart", 1.f);
}

void FinalDestination::DelayedStart() {
    // Whatever happened in the level's first second (the vehicle spawning inside) is forgotten.
    timer = 0.f;
    // With the flag down, counting starts only at a later accepted OnTriggerEnter.
    startTimer = false;
    // complete() moves this object, so without a controller or its playerRef the placement is
    // skipped.
    player = gameManagerScript ? gameManagerScript->playerRef.get() : nullptr;
}

bool FinalDestination::tagged(const Collider& c) const { return c.gameObject().tag() == desiredTag; }

void FinalDestination::OnTriggerEnter(Collider& other) {
    if (!tagged(other)) return;
    // The angle is measured and logged for every tagged entry, but it can refuse one only when
    // reverseParking is set.
    const float a = reverseEntryAngle(transform(), other.gameObject().transform());
    engine().log().line(angleText(a));
    if (reverseParking && !reverseEntryPasses(a)) {
        if (gameManagerScript) gameManagerScript->ShowHideReverseParkingImprompt(true);
        return;
    }
    startTimer = true;
    // The lights are looked up on the root because the entering collider may sit on a child
    // object.
    if (auto* lights = other.gameObject().root()->GetComponent<LightController>()) lights->playParkSound();
    if (gameManagerScript) gameManagerScript->StartParking();
}

void FinalDestination::OnTriggerExit(Collider& other) {
    if (!tagged(other)) return;
    startTimer = false;
    // A partial hold is discarded: leaving after 4 s of the default 5 means the next entry counts
    // from zero.
    timer = 0.f;
    if (gameManagerScript) {
        gameManagerScript->ShowHideReverseParkingImprompt(false);
        gameManagerScript->StopParking();
    }
}

void FinalDestination::Update() {
    if (!startTimer) return;
    timer += engine().time().deltaTime;
    if (timer >= timeToClear) complete();
}

void FinalDestination::complete() {
    if (isCutsceneRequired) {
        // The delay runs from the end of the hold, not from the end of the cutscene, so invoketym
        // has to cover the cutscene's length if it is to play out first.
        Invoke("nxtlvl", invoketym);
        if (player && truckFinalPosition) {
            const Transform& at = truckFinalPosition->transform();
            player->transform().setPositionAndRotation(at.position(), at.rotation());
        }
        if (cutscene) cutscene->Play();
    } else {
        nxtlvl();
    }
    // Without this, Update would complete again on the next frame, since timer is still at or
    // above timeToClear.
    startTimer = false;
    engine().log().line("Next Objective");
}

void FinalDestination::nxtlvl() {
    // The authored event runs before the level clear, and also when there is no controller.
    _OnParkingComplete.Invoke();
    if (gameManagerScript) gameManagerScript->LevelClear();
}

} // namespace cl
