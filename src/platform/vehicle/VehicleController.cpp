#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DashboardReadings.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/SteeringWheelInput.h"
#include "platform/ui/Image.h"

namespace cl {

namespace {

// Share of the brake the tyres scrub off while steered tighter than the grip allows: about
// 1.5 m/s^2 on a coach, a driver lifting off and the tyres fighting the turn.
constexpr float kScrub = 0.3f;

// Wheel rays see solid geometry only: never triggers, never the vehicle's own body.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& w, const btCollisionObject* self) : world_(w), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Nearest : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* p) const override {
                return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
            }
        };
        Nearest cb(from, to);
        cb.self = self_;
        // The default ray test drifts by centimetres on large boxes (level ground); GJK does not.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        cb.m_collisionFilterGroup = PhysicsWorld::kQuery;
        cb.m_collisionFilterMask = PhysicsWorld::kStatic | PhysicsWorld::kDynamic | PhysicsWorld::kKinematic;
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* self_;
};

} // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::bind(Binder<VehicleController>& b) {
    b.field("wheelFL", &VehicleController::wheelFL)
        .field("wheelFR", &VehicleController::wheelFR)
        .field("wheelRL", &VehicleController::wheelRL)
        .field("wheelRR", &VehicleController::wheelRR)
        .field("inputs", &VehicleController::inputs)
        .field("engineStartSound", &VehicleController::engineStartSound)
        .field("motorTorque", &VehicleController::motorTorque)
        .field("reverseTorque", &VehicleController::reverseTorque)
        .field("brakeTorque", &VehicleController::brakeTorque)
        .field("handbrakeTorque", &VehicleController::handbrakeTorque)
        .field("rollingResistance", &VehicleController::rollingResistance)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("steerAtTopSpeed", &VehicleController::steerAtTopSpeed)
        .field("topSpeed", &VehicleController::topSpeed)
        .field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("suspensionRest", &VehicleController::suspensionRest)
        .field("suspensionTravel", &VehicleController::suspensionTravel)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .field("suspensionRelaxation", &VehicleController::suspensionRelaxation)
        .field("frictionSlip", &VehicleController::frictionSlip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("maxWheelAngle", &VehicleController::maxWheelAngle)
        .field("maxLateralAccel", &VehicleController::maxLateralAccel)
        .field("invertedControls", &VehicleController::invertedControls)
        .field("wheelTouched", &VehicleController::wheelTouched)
        .field("wheelAngle", &VehicleController::wheelAngle)
        .field("idleRpm", &VehicleController::idleRpm)
        .field("shiftRpm", &VehicleController::shiftRpm)
        .field("dropRpm", &VehicleController::dropRpm)
        .field("limiterRpm", &VehicleController::limiterRpm)
        .field("gears", &VehicleController::gears)
        .field("cameraDistance", &VehicleController::cameraDistance)
        .field("cameraHeight", &VehicleController::cameraHeight)
        .field("speed", &VehicleController::speed);
    b.op("StartEngine", &VehicleController::StartEngine)
        .op("AllowInput", &VehicleController::AllowInput)
        .op("TakeUpMobileControls", &VehicleController::TakeUpMobileControls)
        .op("SetSteeringWheelPicture", &VehicleController::SetSteeringWheelPicture)
        .op("SetTiltSteering", &VehicleController::SetTiltSteering)
        .op("SetSteeringWheel", &VehicleController::SetSteeringWheel)
        .op("ResetSteeringWheel", &VehicleController::ResetSteeringWheel);
}

// ---- operations ------------------------------------------------------------------------------

void VehicleController::SetInputs(std::vector<InputControl*> list) {
    inputs.clear();
    for (InputControl* c : list) inputs.emplace_back(c);
}

void VehicleController::StartEngine(int on) {
    AllowInput(on != 0);
    if (on == 0) return;
    if (AudioSource* s = engineStartSound.get()) s->Play();
}

void VehicleController::AllowInput(bool allow) { inputAllowed_ = allow; }

void VehicleController::TakeUpMobileControls() {
    if (!inputAllowed_ || inputs.size() < 2 || !inputs[1]) return;
    brakeRestPosition_ = inputs[1]->transform().localPosition();
    brakeRestRecorded_ = true;
}

void VehicleController::SetSteeringWheelPicture(std::string picture) {
    steeringWheelPicture_ = std::move(picture);
    wheelLookup_ = true;
    syncWheel();
}
void VehicleController::SetTiltSteering(bool on) { tiltSteering_ = on; }
void VehicleController::SetSteeringWheel(bool on) {
    steeringWheel_ = on;
    wheelLookup_ = true;
    syncWheel();
}

void VehicleController::ResetSteeringWheel() {
    wheelTouched = false;
    wheelAngle = 0.f;
    if (wheel_) wheel_->reset();
}

void VehicleController::Update() { syncWheel(); }

void VehicleController::syncWheel() {
    const bool want = steeringWheel_ && !steeringWheelPicture_.empty();
    if (!wheel_ && want && wheelLookup_) {
        wheel_ = engine().FindObjectOfType<SteeringWheelInput>(true);
        wheelLookup_ = false;
    }
    if (!wheel_) return;
    GameObject& o = wheel_->gameObject();
    if (o.activeSelf() != want) o.SetActive(want);
    if (!want) return;
    if (Image* img = wheel_->rimImage()) img->picture = steeringWheelPicture_;
    wheel_->maxAngle = maxWheelAngle;
    wheelTouched = wheel_->touched();
    wheelAngle = wheel_->angle();
}

// ---- inputs ----------------------------------------------------------------------------------

float VehicleController::inputValue(size_t i) const {
    if (i >= inputs.size()) return 0.f;
    const InputControl* c = inputs[i].get();
    if (!c || !c->enabled() || !c->pressed()) return 0.f;
    return std::clamp(c->value(), 0.f, 1.f);
}

float VehicleController::throttleInput() const {
    const float t = inputValue(0) - inputValue(1);
    return invertedControls ? -t : t;
}

float VehicleController::steerInput() const {
    // Keys and a stick steer beside the tilt and the wheel; in the buttons scheme they hold the
    // buttons themselves, so they are not added twice.
    float s = 0.f;
    if (tiltSteering_)
        s = engine().input().tilt() + engine().input().steer();
    else if (steeringWheel_)
        s = (maxWheelAngle > 0.f ? wheelAngle / maxWheelAngle : 0.f) + engine().input().steer();
    else
        s = inputValue(3) - inputValue(2);
    s = std::clamp(s, -1.f, 1.f);
    return invertedControls ? -s : s;
}

float VehicleController::forwardSpeedKmh() const {
    const Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) return 0.f;
    return glm::dot(rb->velocity(), rb->rotation() * kForward) * 3.6f;
}

// ---- the physics step ------------------------------------------------------------------------

void VehicleController::OnEnable() { PhysicsWorld::of(engine()).addListener(*this, *this); }

void VehicleController::OnDisable() {
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) {
        teardown(*w);
        w->removeListener(*this);
    }
}

void VehicleController::bodyRemoved(PhysicsWorld& w, btRigidBody* body) {
    if (body == chassis_) teardown(w);
}

void VehicleController::teardown(PhysicsWorld& w) {
    if (vehicle_ && !actionOut_) w.bullet().removeAction(vehicle_.get());
    actionOut_ = false;
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
    wheelsOnGround_ = 0;
}

bool VehicleController::build(PhysicsWorld& w) {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb || !rb->isActiveAndEnabled() || rb->isKinematic || !rb->body()) return false;
    btRigidBody* body = rb->body();
    if (!wheelsMeasured_) {
        // Wheel places are read once: the markers move with the wheels afterwards.
        const Ref<GameObject>* markers[4] = {&wheelFL, &wheelFR, &wheelRL, &wheelRR};
        const Transform& t = transform();
        const glm::quat inv = glm::inverse(t.rotation());
        for (int i = 0; i < 4; ++i) {
            const GameObject* m = markers[i]->get();
            if (!m) {
                if (!warnedMissingWheel_) {
                    engine().log().line("VehicleController on " + gameObject().name() +
                                        ": wheel markers wheelFL, wheelFR, wheelRL and wheelRR must all be set");
                    warnedMissingWheel_ = true;
                }
                return false;
            }
            wheelRest_[i] = inv * (m->transform().position() - t.position());
            wheelRestRot_[i] = inv * m->transform().rotation();
        }
        wheelsMeasured_ = true;
        wheelbase_ = std::abs((wheelRest_[0].z + wheelRest_[1].z) - (wheelRest_[2].z + wheelRest_[3].z)) * 0.5f;
    }
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionRelaxation;
    tuning.m_maxSuspensionTravelCm = suspensionTravel * 100.f;
    tuning.m_frictionSlip = frictionSlip;
    // The default cap (6000 N) cannot carry a coach; four times the weight on one wheel can.
    tuning.m_maxSuspensionForce = std::max(rb->mass, 1.f) * 9.81f * 4.f;
    raycaster_ = std::make_unique<WheelRaycaster>(w.bullet(), body);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 top = wheelRest_[i] + glm::vec3(0.f, suspensionRest, 0.f);
        btWheelInfo& wi = vehicle_->addWheel(toBt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0), suspensionRest,
                                             wheelRadius, tuning, i < 2);
        wi.m_rollInfluence = rollInfluence;
    }
    body->setActivationState(DISABLE_DEACTIVATION);
    w.bullet().addAction(vehicle_.get());
    chassis_ = body;
    return true;
}

void VehicleController::beforePhysicsStep(PhysicsWorld& w, float dt) {
    if (!vehicle_ && !build(w)) return;
    // A body played back by code has no physics: the wheels stay out of the step, keeping their
    // state, and rejoin where the playback leaves the body.
    const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    const bool played = body && body->playback();
    if (played != actionOut_) {
        if (played)
            w.bullet().removeAction(vehicle_.get());
        else
            w.bullet().addAction(vehicle_.get());
        actionOut_ = played;
    }
    if (played) return;
    lastPosition_ = transform().position();  // a move by code since the last step is no motion
    const float throttle = inputAllowed_ ? throttleInput() : 0.f;
    const float steer = inputAllowed_ ? steerInput() : 0.f;
    const float handbrake = inputAllowed_ ? inputValue(4) : 0.f;

    const float kmh = forwardSpeedKmh();
    const float fast = topSpeed > 0.f ? std::clamp(std::abs(kmh) / topSpeed, 0.f, 1.f) : 0.f;
    const float asked = steer * maxSteerAngle * (1.f + (steerAtTopSpeed - 1.f) * fast);
    // The wheel angle whose circle pulls maxLateralAccel at this speed: a = v^2 tan(angle) / wheelbase.
    const float v = kmh / 3.6f;
    // With the handbrake held the driver asks for a slide: the lock is the driver's.
    const bool cornerLimited = maxLateralAccel > 0.f && wheelbase_ > 0.1f && handbrake <= 0.f;
    const float gripAngle =
        cornerLimited && v * v > 1e-3f ? glm::degrees(std::atan(wheelbase_ * maxLateralAccel / (v * v))) : 90.f;
    const float target = std::clamp(asked, -gripAngle, gripAngle);
    const float turn = steerSpeed * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -turn, turn);
    vehicle_->setSteeringValue(glm::radians(steerAngle_), 0);
    vehicle_->setSteeringValue(glm::radians(steerAngle_), 1);
    // Steered tighter than the grip allows: the engine holds back and the tyres scrub.
    const bool tooFastForTheTurn = std::abs(asked) > gripAngle;

    float drive = 0.f, brake = 0.f;
    if (throttle > 0.f) {
        if (kmh < -1.f)
            brake = brakeTorque * throttle;
        else if (tooFastForTheTurn)
            brake = brakeTorque * kScrub;
        else if (kmh < topSpeed)
            drive = motorTorque * throttle;
    } else if (throttle < 0.f) {
        if (kmh > 1.f)
            brake = brakeTorque * -throttle;
        else if (tooFastForTheTurn)
            brake = brakeTorque * kScrub;
        else if (kmh > -reverseTopSpeed)
            drive = -reverseTorque * -throttle;
    } else {
        brake = rollingResistance;
    }
    updateEngine(throttle, dt);
    const float r = std::max(wheelRadius, 0.05f);
    for (int i = 0; i < 4; ++i) {
        const bool rear = i >= 2;
        float e = rear ? drive : 0.f;
        float b = brake;
        if (rear && handbrake > 0.f) {
            b = std::max(b, handbrakeTorque * handbrake);
            e = 0.f;
        }
        // Bullet takes the drive as a force at the tyre and the brake as an impulse per step.
        vehicle_->applyEngineForce(e / r, i);
        vehicle_->setBrake(b / r * dt, i);
    }
}

void VehicleController::afterPhysicsStep(PhysicsWorld&, float dt) {
    if (!vehicle_) return;
    if (actionOut_) {
        // The suspension follows the ground under the played-back body.
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->rayCast(vehicle_->getWheelInfo(i));
        poseWheels();
        return;
    }
    // From the step's motion, not the body's velocity: after the step the wheels' suspension has
    // already pushed back against the next step's gravity, so a coach at rest reads 0.2 m/s upwards.
    const glm::vec3 at = transform().position();
    if (inputAllowed_ && dt > 0.f) speed = 3.f * glm::length(at - lastPosition_) / dt;
    if (auto* d = gameObject().GetComponent<DashboardReadings>()) {
        const float kmh = std::abs(forwardSpeedKmh());
        d->KMH = kmh;
        d->Gear = forwardSpeedKmh() < -1.f ? -1.f : std::min(5.f, 1.f + std::floor(kmh / 15.f));
        d->RPM = rpm_;
    }
    // Read before posing the wheels: Bullet forgets the contacts when it places them.
    slip_ = 0.f;
    wheelsOnGround_ = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& wi = vehicle_->getWheelInfo(i);
        if (!wi.m_raycastInfo.m_isInContact) continue;  // a wheel in the air does not slide
        ++wheelsOnGround_;
        // Bullet's skid info is 1 while the tyre grips and falls towards 0 as it slides.
        slip_ = std::max(slip_, std::clamp(1.f - float(wi.m_skidInfo), 0.f, 1.f));
    }
    contactsAt_ = at;
    poseWheels();
}

void VehicleController::updateEngine(float throttle, float dt) {
    if (!inputAllowed_) {
        rpm_ = load_ = 0.f;
        return;
    }
    const float kmh = forwardSpeedKmh();
    const float pedal = std::abs(throttle);
    // Only a pedal that drives loads the engine; braking against the motion does not.
    const bool driving = (throttle > 0.f && kmh > -1.f) || (throttle < 0.f && kmh < 1.f);
    const float askLoad = driving ? pedal : 0.f;
    float target;
    if (kmh < -1.f) {
        const float band = reverseTopSpeed > 0.f ? std::clamp(-kmh / reverseTopSpeed, 0.f, 1.f) : 0.f;
        target = idleRpm + (limiterRpm - idleRpm) * band;
    } else {
        const int n = std::max(gears, 1);
        const float span = std::max(topSpeed, 1.f) / float(n);
        const float v = std::max(kmh, 0.f);
        const int gear = std::min(n - 1, int(v / span));  // 0-based
        const float band = std::clamp((v - span * float(gear)) / span, 0.f, 1.f);
        const float low = gear == 0 ? idleRpm : dropRpm;
        const float high = gear == n - 1 ? limiterRpm : shiftRpm;
        target = low + (high - low) * band;
    }
    // A held pedal at low speed lets the converter slip: the engine revs above the road speed.
    target = std::max(target, idleRpm + (dropRpm - idleRpm) * askLoad);
    target = std::min(target, limiterRpm);
    // The engine's inertia: revs and load settle within a few tenths of a second.
    const float k = 1.f - std::exp(-dt / 0.12f);
    rpm_ = rpm_ <= 0.f ? idleRpm : rpm_ + (target - rpm_) * k;
    load_ += (askLoad - load_) * k;
}

int VehicleController::wheelsOnGround() const {
    return transform().position() == contactsAt_ ? wheelsOnGround_ : 0;
}

void VehicleController::poseWheels() {
    const Ref<GameObject>* markers[4] = {&wheelFL, &wheelFR, &wheelRL, &wheelRR};
    const glm::quat body = transform().rotation();
    for (int i = 0; i < 4; ++i) {
        GameObject* m = markers[i]->get();
        if (!m) continue;
        vehicle_->updateWheelTransform(i, false);
        const btWheelInfo& wi = vehicle_->getWheelInfo(i);
        const glm::quat steerRot = glm::angleAxis(float(wi.m_steering), kUp);
        const glm::quat spin = glm::angleAxis(float(wi.m_rotation), kRight);
        m->transform().setPositionAndRotation(toGlm(wi.m_worldTransform.getOrigin()),
                                              body * steerRot * spin * wheelRestRot_[i]);
    }
}

} // namespace cl
