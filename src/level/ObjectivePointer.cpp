/*
 * Each frame this picks the closest active target to the player's vehicle, then turns the arrow
 * and writes the distance from that one choice. The vehicle is read anew through the game
 * controller, so the pointer copes with it appearing late or being absent.
 */
#include "level/ObjectivePointer.h"

#include <cmath>

#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cl {

void ObjectivePointer::bind(Binder<ObjectivePointer>& b) {
    b.field("_gameController", &ObjectivePointer::_gameController)
        .field("targets", &ObjectivePointer::targets)
        .field("panel", &ObjectivePointer::panel)
        .field("arrow", &ObjectivePointer::arrow)
        .field("arrowPictureFacing", &ObjectivePointer::arrowPictureFacing)
        .field("distanceText", &ObjectivePointer::distanceText);
}

void ObjectivePointer::Start() {
    if (!_gameController) _gameController = engine().FindObjectOfType<GameControllerScript>();
}

void ObjectivePointer::Update() {
    const GameObject* vehicle = _gameController ? _gameController->playerRef.get() : nullptr;
    const GameObject* nearest = nullptr;
    float best = 0.f;
    if (vehicle) {
        const glm::vec3 at = vehicle->transform().position();
        for (const auto& t : targets) {
            if (!t || !t->activeInHierarchy()) continue;
            const glm::vec3 d = t->transform().position() - at;
            // Height is left out, so a target on another floor counts by its ground distance
            // alone.
            const float flat = std::hypot(d.x, d.z);
            // The first usable target is taken whatever its distance, as best still holds 0; on a
            // tie the earlier one stays.
            if (!nearest || flat < best) {
                nearest = t.get();
                best = flat;
            }
        }
    }
    if (panel && panel->activeSelf() != (nearest != nullptr)) panel->SetActive(nearest != nullptr);
    // Past this point vehicle is not null, since a target is only chosen when there is one.
    if (!nearest) return;
    const glm::vec3 d = nearest->transform().position() - vehicle->transform().position();
    const glm::vec3 f = vehicle->transform().forward();
    // Bearings clockwise from the vehicle's heading, seen from above.
    float bearing = glm::degrees(std::atan2(d.x, d.z) - std::atan2(f.x, f.z));
    // Folds the difference into -180 to 180: 170 minus -170 gives 340, which becomes -20.
    bearing = std::remainder(bearing, 360.f);
    if (arrow) arrow->rotation = bearing - arrowPictureFacing;
    if (distanceText) distanceText->text = std::to_string(std::lround(best)) + " m";
}

} // namespace cl
