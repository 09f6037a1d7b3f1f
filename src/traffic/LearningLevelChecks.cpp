#include "traffic/LearningLevelChecks.h"

#include "level/PointsController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "signalling/LightController.h"

namespace cl {

void LearningLevelChecks::bind(Binder<LearningLevelChecks>& b) {
    b.field("typeOfLevelCheck", &LearningLevelChecks::typeOfLevelCheck)
        .field("pointsController", &LearningLevelChecks::pointsController)
        .field("lightController", &LearningLevelChecks::lightController)
        .field("carControllerV2", &LearningLevelChecks::carControllerV2);
}

void LearningLevelChecks::Start() {
    const bool judges =
        typeOfLevelCheck == TypeOfLevelCheck::Indicators || typeOfLevelCheck == TypeOfLevelCheck::StopSign;
    if (judges && !pointsController)
        engine().log().line("LearningLevelChecks on '" + gameObject().name() +
                            "': no pointsController; this check cannot reward");
}

void LearningLevelChecks::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The vehicle's own parts sit on the root of the entering collider's hierarchy.
    GameObject* root = other.gameObject().root();
    lightController = root->GetComponent<LightController>();
    carControllerV2 = root->GetComponent<VehicleController>();
    if (typeOfLevelCheck == TypeOfLevelCheck::Indicators && lightController &&
        lightController->indicatorState != IndState::None) {
        if (!pointsController) return;  // named in the log at start
        pointsController->GrantTipPoints("Indicator Used +100");
        // Cancels a single indicator; hazard lights stay on.
        lightController->TurnOffIndicator();
        gameObject().SetActive(false);
    }
}

void LearningLevelChecks::OnTriggerStay(Collider& other) {
    // Several colliders of one vehicle may stay in the same step: the first reward ends it.
    if (!isActiveAndEnabled() || !other.gameObject().compareTag("Player")) return;
    if (typeOfLevelCheck == TypeOfLevelCheck::StopSign && carControllerV2 &&
        carControllerV2->speed <= kStoppedSpeed && pointsController) {
        pointsController->GrantTipPoints("Stopped Vehicle +100");
        gameObject().SetActive(false);
    }
}

} // namespace cl
