#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace cl {

class AudioSource;
class InputControl;
class Rigidbody;
class SteeringWheelInput;

// Drives the Rigidbody on its object as a four-wheeled vehicle (Bullet's raycast vehicle).
//
// Wheels sit where the four marker objects are when the vehicle first drives; those objects
// are then posed like the wheels (suspension, steering, spin). The rear wheels drive, the front
// ones steer. Inputs, in order: accelerator, brake, steer left, steer right, handbrake; a
// missing, disabled or unpressed one gives nothing. Throttle = accelerator - brake: against the
// motion it brakes; from (nearly) standstill the brake reverses. Steering comes from tilt when
// tilt steering is on, else from the on-screen wheel when that is on, else right - left; the
// inverted flag negates throttle and steering from every source. Keys and a stick (Input::steer)
// steer beside the tilt and the wheel. The on-screen wheel is the scene's SteeringWheelInput,
// shown while the wheel scheme is on and a steering-wheel picture is set. Without input allowed the
// driver has no effect and only rolling resistance acts.
//
// Torques are per wheel in newton-metres; speeds in km/h; angles in degrees.
class VehicleController : public Component, public PhysicsStepListener {
public:
    VehicleController();
    ~VehicleController() override;

    Ref<GameObject> wheelFL, wheelFR, wheelRL, wheelRR;
    std::vector<Ref<InputControl>> inputs;
    // Plays when the engine starts.
    Ref<AudioSource> engineStartSound;

    float motorTorque = 2000.f;      // each driven wheel
    float reverseTorque = 1200.f;
    float brakeTorque = 2000.f;      // each wheel
    float handbrakeTorque = 4000.f;  // each rear wheel
    float rollingResistance = 150.f;  // a light brake on every wheel while no pedal is held
    float maxSteerAngle = 32.f;
    float steerSpeed = 90.f;     // degrees per second the front wheels turn
    float steerAtTopSpeed = 0.4f;  // share of maxSteerAngle left at top speed (less lock when fast)
    float topSpeed = 60.f;
    float reverseTopSpeed = 20.f;
    float wheelRadius = 0.5f;
    float suspensionRest = 0.3f;
    float suspensionTravel = 0.25f;
    float suspensionStiffness = 25.f;  // per unit of body mass
    float suspensionCompression = 3.f;
    float suspensionRelaxation = 4.f;
    float frictionSlip = 1.6f;
    float rollInfluence = 0.1f;
    float maxWheelAngle = 450.f;  // on-screen wheel travel either side
    // The sideways pull (m/s^2) the vehicle corners within; 0 = no limit. A coach tips over near
    // 0.4 g, so the tyres never steer tighter than this asks at the current speed, and with the
    // accelerator held the drive stops where the circle the driver steers would need more: at
    // full lock the coach settles on a steady circle instead of spiralling outwards. The
    // handbrake lifts the limit: a handbrake turn is a slide the driver asked for.
    float maxLateralAccel = 3.5f;

    bool invertedControls = false;
    bool wheelTouched = false;
    float wheelAngle = 0.f;

    // The engine, for the gauges and the engine sound: an automatic box of `gears` equal bands up
    // to top speed; revs climb through each band and drop back at the change.
    float idleRpm = 700.f;
    float shiftRpm = 2000.f;  // where the box changes up
    float dropRpm = 1300.f;   // where a change up lands
    float limiterRpm = 2600.f;
    int gears = 4;

    float cameraDistance = 12.f;
    float cameraHeight = 4.5f;

    // Three times the body's speed in units per second, refreshed every step while input is
    // allowed and left as it was otherwise.
    float speed = 0.f;

    static void bind(Binder<VehicleController>& b);

    void SetInputs(std::vector<InputControl*> list);
    void StartEngine(int on);  // non-zero starts (with the start-up sound), 0 stops
    void AllowInput(bool allow);
    bool inputAllowed() const { return inputAllowed_; }
    void TakeUpMobileControls();
    bool brakeRestRecorded() const { return brakeRestRecorded_; }
    glm::vec3 brakeRestPosition() const { return brakeRestPosition_; }
    void SetSteeringWheelPicture(std::string picture);
    const std::string& steeringWheelPicture() const { return steeringWheelPicture_; }
    void SetTiltSteering(bool on);
    void SetSteeringWheel(bool on);
    bool tiltSteering() const { return tiltSteering_; }
    bool steeringWheel() const { return steeringWheel_; }
    void ResetSteeringWheel();

    // What the driver asks for this step, after inversion: throttle and steer in -1..1.
    float throttleInput() const;
    float steerInput() const;
    float forwardSpeedKmh() const;
    float steerAngle() const { return steerAngle_; }
    // The engine runs from StartEngine(1) until StartEngine(0).
    bool engineRunning() const { return inputAllowed_; }
    float engineRpm() const { return rpm_; }    // 0 when stopped
    float engineLoad() const { return load_; }  // 0..1, the share of the pedal the engine is asked for
    // How hard the tyres slide, 0 (gripping) to 1 (sliding), the worst of the four.
    float wheelSlip() const { return slip_; }
    // Front-to-rear axle distance in metres, known once the wheels are measured (else 0).
    float wheelbase() const { return wheelbase_; }
    // Wheels whose suspension touched something solid in the last step; 0 before the first step
    // and once the vehicle was moved by code since (those contacts belong to the old place).
    int wheelsOnGround() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void beforePhysicsStep(PhysicsWorld& w, float dt) override;
    void afterPhysicsStep(PhysicsWorld& w, float dt) override;
    void bodyRemoved(PhysicsWorld& w, btRigidBody* body) override;

private:
    float inputValue(size_t i) const;
    bool build(PhysicsWorld& w);
    void teardown(PhysicsWorld& w);
    void poseWheels();
    void updateEngine(float throttle, float dt);
    // Shows the scene's on-screen wheel while the wheel scheme is on and a picture is set, and
    // reads its angle.
    void syncWheel();

    bool inputAllowed_ = false;
    bool tiltSteering_ = false;
    bool steeringWheel_ = false;
    std::string steeringWheelPicture_;
    Ref<SteeringWheelInput> wheel_;
    bool wheelLookup_ = true;  // look for the widget when next needed
    bool brakeRestRecorded_ = false;
    glm::vec3 brakeRestPosition_{0.f};
    float steerAngle_ = 0.f;
    float rpm_ = 0.f;
    float load_ = 0.f;
    float slip_ = 0.f;
    float wheelbase_ = 0.f;
    int wheelsOnGround_ = 0;
    glm::vec3 contactsAt_{0.f};
    glm::vec3 lastPosition_{0.f};

    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btRigidBody* chassis_ = nullptr;
    bool actionOut_ = false;  // out of the world's actions while the body is played back
    bool wheelsMeasured_ = false;
    bool warnedMissingWheel_ = false;
    glm::vec3 wheelRest_[4]{};      // wheel centres in the body's space
    glm::quat wheelRestRot_[4]{};   // marker rotations relative to the body
};

} // namespace cl
