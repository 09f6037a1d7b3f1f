/*
 * Runs the hold that the bay variants share. An accepted entry raises startTimer, Update counts
 * frame time up to holdSeconds() and then calls the variant's completed(), and an exit resets the
 * hold. Update leaves startTimer raised, so completed() must lower it or be called again next
 * frame.
 */
#include "objectives/HoldBay.h"

#include "level/GameControllerScript.h"
#include "objectives/ReverseEntry.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "signalling/LightController.h"

namespace cl {

void HoldBay::CheckParking() {
    if (startTimer) {
        if (GameObject* s = parkingSign.get()) s->SetActive(true);
        // The markers are only ever hidden here; the sign alone follows the hold both ways.
        for (const Ref<GameObject>& c : upDownCubes)
            if (GameObject* o = c.get()) o->SetActive(false);
    } else if (GameObject* s = parkingSign.get()) {
        s->SetActive(false);
    }
}

void HoldBay::Update() {
    if (!startTimer) return;
    timer += engine().time().deltaTime;
    if (timer >= holdSeconds()) completed();
}

bool HoldBay::reverseEntryOk(const Collider& other) {
    const float a = reverseEntryAngle(transform(), other.gameObject().transform());
    engine().log().line(angleText(a));
    // Without reverseParking any angle passes, though it has already been logged.
    return !reverseParking || reverseEntryPasses(a);
}

bool FinalBay::tagged(const Collider& c) const { return c.gameObject().tag() == desiredTag; }

void FinalBay::OnTriggerEnter(Collider& other) {
    if (!tagged(other)) return;
    if (!reverseEntryOk(other)) {
        wrongWay();
        return;
    }
    startTimer = true;
    if (auto* lights = other.gameObject().root()->GetComponent<LightController>()) lights->playParkSound();
}

void FinalBay::OnTriggerExit(Collider& other) {
    if (!tagged(other)) return;
    resetHold();
    leftBay();
}

void FinalBay::levelClear() {
    if (GameControllerScript* gc = gameManagerScript.get()) gc->LevelClear();
    else engine().log().line(typeName() + " '" + gameObject().name() + "': no gameManagerScript; no level to clear");
}

void FinalBay::finishAndLeave() {
    startTimer = false;
    // The steps below still use this object's members, so they rely on destroy() not freeing it at
    // once.
    engine().destroy(gameObject());
    levelClear();
    engine().log().line("Next Objective");
}

} // namespace cl
