#include "level/FallRecovery.h"

#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace cl {

namespace {
// Set down a little above where it stood, so the wheels find the ground instead of the body.
constexpr float kLift = 0.2f;
// Upright enough to count as standing: tilted less than about 25 degrees.
constexpr float kUpright = 0.9f;
} // namespace

void FallRecovery::bind(Binder<FallRecovery>& b) {
    b.field("_gameController", &FallRecovery::_gameController)
        .field("fallHeight", &FallRecovery::fallHeight)
        .field("message", &FallRecovery::message);
}

void FallRecovery::Start() {
    if (!_gameController) _gameController = engine().FindObjectOfType<GameControllerScript>();
}

void FallRecovery::FixedUpdate() {
    GameObject* vehicle = _gameController ? _gameController->playerRef.get() : nullptr;
    Rigidbody* rb = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr;
    if (!rb) return;
    Transform& t = vehicle->transform();
    const VehicleController* vc = vehicle->GetComponent<VehicleController>();
    if (vc && vc->wheelsOnGround() == 4 && t.up().y > kUpright) {
        stood_ = true;
        standPosition_ = t.position();
        // Only the heading: a coach set down on a slope's tilt would start off rolling.
        const glm::vec3 f = t.forward();
        standRotation_ = glm::angleAxis(std::atan2(f.x, f.z), kUp);
    }
    if (t.position().y >= fallHeight) return;

    glm::vec3 at = standPosition_;
    glm::quat rot = standRotation_;
    if (!stood_) {
        if (const InstPoint* spawn = _gameController->instPoint.get()) {
            at = spawn->transform().position();
            rot = spawn->transform().rotation();
        } else {
            at = glm::vec3(0.f);
        }
    }
    engine().log().line("FallRecovery: " + vehicle->name() + " fell below the world; set down where it last stood");
    t.setPositionAndRotation(at + glm::vec3(0.f, kLift, 0.f), rot);
    rb->setVelocity(glm::vec3(0.f));
    rb->setAngularVelocity(glm::vec3(0.f));
    _gameController->ImmedFeedbackSystem(message);
}

} // namespace cl
