/*
 * Polls the player's vehicle every frame and copies its speed and gear into two texts. The way
 * leads from the level controller to its vehicle and on to the readings there; a missing link on
 * it hides the panel.
 */
#include "level/DashboardDisplay.h"

#include <cmath>

#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardReadings.h"
#include "platform/vehicle/VehicleController.h"

namespace cl {

void DashboardDisplay::bind(Binder<DashboardDisplay>& b) {
    b.field("_gameController", &DashboardDisplay::_gameController)
        .field("panel", &DashboardDisplay::panel)
        .field("speedText", &DashboardDisplay::speedText)
        .field("gearText", &DashboardDisplay::gearText)
        .field("driveColor", &DashboardDisplay::driveColor)
        .field("reverseColor", &DashboardDisplay::reverseColor);
}

void DashboardDisplay::Start() {
    if (!_gameController) _gameController = engine().FindObjectOfType<GameControllerScript>();
}

void DashboardDisplay::Update() {
    // Looked up anew each frame, since the controller's instPlayer can replace the vehicle.
    const VehicleController* v = _gameController ? _gameController->vehicle() : nullptr;
    const DashboardReadings* d = v ? v->gameObject().GetComponent<DashboardReadings>() : nullptr;
    // d is set only if v is, so v can be used here without a check of its own.
    const bool show = d && v->inputAllowed();
    if (panel && panel->activeSelf() != show) panel->SetActive(show);
    if (!show) return;
    if (speedText) speedText->text = std::to_string(std::lround(d->KMH));
    if (gearText) {
        // Only a gear below 0 is reverse; 0 shows as D.
        const bool reverse = d->Gear < 0.f;
        gearText->text = reverse ? "R" : "D";
        gearText->color = reverse ? reverseColor : driveColor;
    }
}

} // namespace cl
