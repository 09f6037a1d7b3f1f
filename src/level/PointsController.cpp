/*
 * Judges the driver's use of lights and turns each verdict into tip points and a coloured message.
 * The check methods read the current flags of playerLights, while GrantTipPoints and
 * PunishTipPoints take the verdict from the caller; all of them end in PointsSet. The running
 * tally lives in the prefs store under "Tip" and "TipMulti", where the level-clear panel later
 * reads it.
 */
#include "level/PointsController.h"

#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "signalling/LightController.h"

namespace cl {

void PointsController::bind(Binder<PointsController>& b) {
    b.field("_gameController", &PointsController::_gameController)
        .field("ImmedFeedback", &PointsController::ImmedFeedback)
        .field("playerLights", &PointsController::playerLights);
    b.op("LeftIndicatorUse", &PointsController::LeftIndicatorUse)
        .op("RightIndicatorUse", &PointsController::RightIndicatorUse)
        .op("HazardLightsUse", &PointsController::HazardLightsUse)
        .op("LightsONUse", &PointsController::LightsONUse)
        .op("GrantTipPoints", &PointsController::GrantTipPoints)
        .op("PunishTipPoints", &PointsController::PunishTipPoints);
}

// The store outlives the scene, so without this reset the previous level's tips would carry over
// into this one.
void PointsController::Start() {
    engine().store().SetInt("Tip", 0);
    engine().store().SetInt("TipMulti", 0);
}

// Judgements before the vehicle exists judge lights that are all off.
void PointsController::LeftIndicatorUse() {
    const bool ok = playerLights && playerLights->isLeft;
    PointsSet(ok ? "Correct Indicator Usage" : "Wrong Indicator Usage", ok);
}

void PointsController::RightIndicatorUse() {
    const bool ok = playerLights && playerLights->isRight;
    PointsSet(ok ? "Correct Indicator Usage" : "Wrong Indicator Usage", ok);
}

void PointsController::HazardLightsUse() {
    const bool ok = playerLights && playerLights->isDouble;
    PointsSet(ok ? "Hazard Indicator Usage" : "Hazard Lights Off", ok);
}

void PointsController::LightsONUse() {
    const bool ok = playerLights && playerLights->isLightOn;
    PointsSet(ok ? "Lights ON" : "Lights OFF", ok);
}

void PointsController::GrantTipPoints(const std::string& text) { PointsSet(text, true); }
void PointsController::PunishTipPoints(const std::string& text) { PointsSet(text, false); }

// Both keys move together, keeping "Tip" at 100 times "TipMulti" from the reset on: two correct
// uses and one wrong leave 100 and 1. Nothing stops them at zero, so a negative tip lowers the
// level's payout.
void PointsController::PointsSet(const std::string& text, bool reward) {
    PrefsStore& store = engine().store();
    if (ImmedFeedback) {
        ImmedFeedback->text = text;
        ImmedFeedback->color = reward ? glm::vec4(0.f, 1.f, 0.f, 1.f) : glm::vec4(1.f, 0.f, 0.f, 1.f);
    }
    const int step = reward ? 1 : -1;
    store.SetInt("Tip", store.GetInt("Tip") + 100 * step);
    store.SetInt("TipMulti", store.GetInt("TipMulti") + step);
    // Shown last, so the message appears with its new text and colour already set; the score
    // changes even when there is no text widget.
    if (ImmedFeedback) ImmedFeedback->gameObject().SetActive(true);
}

} // namespace cl
