/*
 * Drives simulated vehicles in fixed steps and checks how they answer to pedals and steering, and
 * how a chase camera follows them. Drive builds a coach by hand with its own engine and ground, so
 * tests share no state; the template test loads its vehicles from the content folder instead.
 * Control runs from a pressed InputControl through the VehicleController to the Rigidbody, and the
 * result is read back as speed, heading and position. StartEngine(1) has to come before driving,
 * because the pedals move nothing until then. Driving results are mainly held to ranges, as the
 * figures come out of the simulation.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTypes.h"

using namespace cl;

namespace {

// The values index Drive::in and match the order of the list given to SetInputs, so the two must
// change together.
enum Pedal { Accel = 0, Brake = 1, Left = 2, Right = 3, Handbrake = 4 };

// A 3 t coach on a large flat static box, with its five on-screen inputs.
struct Drive {
    Engine e{EngineConfig{Clock::Mode::Stepped, COACHLINE_SOURCE_DIR "/content"}};
    Scene* scene = nullptr;
    GameObject* coach = nullptr;
    VehicleController* vc = nullptr;
    Rigidbody* rb = nullptr;
    InputControl* in[5] = {};

    Drive() {
        e.log().setEcho(false);
        registerPhysicsTypes(e.types());
        registerVehicleTypes(e.types());
        e.types().add<InputControl>("InputControl");
        scene = &e.adoptScene(std::make_unique<Scene>("drive", 2, ""), true);
        GameObject& g = e.createObject("Ground", scene);
        // The box is 1 m thick and centred at -0.5, which puts the road surface at y = 0.
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.AddComponent<BoxCollider>().size = {600.f, 1.f, 600.f};

        coach = &e.createObject("Coach", scene);
        coach->transform().setPosition({0.f, 0.6f, 0.f});
        rb = &coach->AddComponent<Rigidbody>();
        rb->mass = 3000.f;
        rb->angularDrag = 0.5f;
        auto& body = coach->AddComponent<BoxCollider>();
        body.size = {2.5f, 3.f, 11.f};
        // Half of the 3 m height below 1.85 puts the underside 0.35 m above the coach's pivot, so
        // the box clears the road and the wheels carry the coach.
        body.center = {0.f, 1.85f, 0.f};
        vc = &coach->AddComponent<VehicleController>();
        const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
        // Positions, names and references share one order: front left, front right, rear left,
        // rear right. Front is +z, and 3.6 to -3.6 makes a wheelbase of 7.2 m.
        const glm::vec3 at[4] = {{-0.95f, 0.f, 3.6f}, {0.95f, 0.f, 3.6f}, {-0.95f, 0.f, -3.6f}, {0.95f, 0.f, -3.6f}};
        Ref<GameObject>* refs[4] = {&vc->wheelFL, &vc->wheelFR, &vc->wheelRL, &vc->wheelRR};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = e.createObject(names[i], scene, coach);
            w.transform().setLocalPosition(at[i]);
            *refs[i] = &w;
        }
        const char* inputNames[5] = {"Accelerator", "Brake", "SteerLeft", "SteerRight", "Handbrake"};
        std::vector<InputControl*> list;
        for (int i = 0; i < 5; ++i) {
            GameObject& o = e.createObject(inputNames[i], scene);
            in[i] = &o.AddComponent<InputControl>();
            list.push_back(in[i]);
        }
        vc->SetInputs(list);
        seconds(1.f);  // settle on the suspension
    }
    // Rounds to whole steps at 50 a second: 1.5 s is 75 steps and 0.02 s is one. Anything under
    // half a step runs nothing.
    void seconds(float s) { e.frames(int(std::lround(s * 50.f)), Time::kFixedStepUs); }
    // No step follows the release, so a reading taken right after hold() still shows the coach as
    // the last held step left it.
    void hold(Pedal p, float s) {
        in[p]->press();
        seconds(s);
        in[p]->release();
    }
    float kmh() const { return vc->forwardSpeedKmh(); }
    // Heading in degrees, positive to the right of +z.
    float heading() const {
        const glm::vec3 f = coach->transform().forward();
        // x comes first so that +z reads 0 and +x reads 90. The result wraps at 180, so a test
        // comparing headings must stop before half a turn.
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

} // namespace

TEST(Vehicle, AcceleratorRaisesSpeedAndBrakeStopsThenReverses) {
    Drive d;
    d.vc->StartEngine(1);
    d.hold(Accel, 5.f);
    EXPECT_GT(d.kmh(), 30.f);
    EXPECT_LT(d.kmh(), 60.f);
    EXPECT_GT(d.coach->transform().position().z, 15.f);
    // Three times the body's speed (measured over the step, so within a step's change of it).
    EXPECT_NEAR(d.vc->speed, 3.f * glm::length(d.rb->velocity()), 0.01f * d.vc->speed);
    EXPECT_GT(d.coach->transform().up().y, 0.99f);

    // The pedal stays down through both checks: the same input first brakes the coach to a stop
    // and then drives it backwards.
    d.in[Brake]->press();
    d.seconds(4.f);
    EXPECT_LT(d.kmh(), 0.f);  // stopped, and now backing up
    d.seconds(3.f);
    EXPECT_LT(d.kmh(), -5.f);
}

TEST(Vehicle, TopSpeedCapsTheDrive) {
    Drive d;
    d.vc->topSpeed = 25.f;
    d.vc->StartEngine(1);
    // 15 s is long enough to reach the cap. The lower bound matters too, since a coach that merely
    // accelerated badly would pass the upper one.
    d.hold(Accel, 15.f);
    EXPECT_GT(d.kmh(), 22.f);
    EXPECT_LT(d.kmh(), 27.f);
}

TEST(Vehicle, SteeringTurnsTheWayAsked) {
    struct Case {
        Pedal steer;
        bool inverted;
        float sign;
    };
    // sign is the side the coach should turn to, +1 for right. Inverting the controls flips it, so
    // Right inverted expects a left turn.
    const Case cases[] = {{Right, false, 1.f}, {Left, false, -1.f}, {Right, true, -1.f}, {Left, true, 1.f}};
    for (const Case& c : cases) {
        Drive d;
        d.vc->invertedControls = c.inverted;
        d.vc->StartEngine(1);
        // Inverted, the brake pedal drives forward.
        d.in[c.inverted ? Brake : Accel]->press();
        // Two seconds straight ahead first, because a standing coach does not change heading
        // however far its wheels are turned.
        d.seconds(2.f);
        d.in[c.steer]->press();
        d.seconds(3.f);
        // Multiplying by the sign lets one check serve both sides: a left turn to -40 times -1
        // gives 40, and a turn the wrong way comes out negative and fails.
        EXPECT_GT(d.heading() * c.sign, 20.f) << c.steer << " inverted " << c.inverted;
        EXPECT_GT(d.kmh(), 5.f);
    }
}

TEST(Vehicle, InvertedControlsSwapPedalsAndSteeringFromEverySource) {
    struct Case {
        const char* scheme;
        bool inverted;
        float throttle, steer;
    };
    // Left is held in all six cases, yet tilt and wheel expect half steer: the chosen scheme
    // replaces the buttons instead of adding to them.
    const Case cases[] = {
        {"buttons", false, 1.f, -1.f}, {"buttons", true, -1.f, 1.f}, {"tilt", false, 1.f, -0.5f},
        {"tilt", true, -1.f, 0.5f},    {"wheel", false, 1.f, -0.5f}, {"wheel", true, -1.f, 0.5f},
    };
    for (const Case& c : cases) {
        Drive d;
        d.vc->invertedControls = c.inverted;
        d.vc->SetTiltSteering(std::string(c.scheme) == "tilt");
        d.vc->SetSteeringWheel(std::string(c.scheme) == "wheel");
        d.e.input().setTilt(-0.5f);
        // Half of the wheel's range, to match the tilt of -0.5. One half is exact in binary, which
        // allows the comparison below without a tolerance.
        d.vc->wheelAngle = -0.5f * d.vc->maxWheelAngle;
        d.in[Accel]->press();
        d.in[Left]->press();
        // Neither StartEngine nor a frame comes before this, so both getters report what the
        // driver asks for now, whether or not the engine runs.
        EXPECT_EQ(d.vc->throttleInput(), c.throttle) << c.scheme << " " << c.inverted;
        EXPECT_EQ(d.vc->steerInput(), c.steer) << c.scheme << " " << c.inverted;
    }
    // Driven: the inverted accelerator backs the coach up from standstill.
    Drive d;
    d.vc->invertedControls = true;
    d.vc->StartEngine(1);
    d.hold(Accel, 3.f);
    EXPECT_LT(d.kmh(), -3.f);
}

TEST(Vehicle, InputIsIgnoredBeforeStartAndAfterStop) {
    Drive d;
    const float z0 = d.coach->transform().position().z;
    d.in[Accel]->press();
    d.in[Right]->press();
    d.seconds(2.f);
    // The 5 cm leave room for the body settling on its suspension; two seconds of real throttle
    // would carry it much further.
    EXPECT_NEAR(d.coach->transform().position().z, z0, 0.05f);
    EXPECT_EQ(d.vc->speed, 0.f);
    EXPECT_EQ(d.vc->steerAngle(), 0.f);
    // Called while stopped this must record nothing; the same call after StartEngine(1) below does
    // record the brake's rest.
    d.vc->TakeUpMobileControls();
    EXPECT_FALSE(d.vc->brakeRestRecorded());

    d.vc->StartEngine(1);
    d.vc->TakeUpMobileControls();
    EXPECT_TRUE(d.vc->brakeRestRecorded());
    // Accelerator and right steer are still held from before the start, so the coach sets off
    // without a new press.
    d.seconds(3.f);
    const float moving = d.kmh();
    EXPECT_GT(moving, 10.f);
    d.vc->StartEngine(0);
    // Read straight after the stop and before any step, to hold the last value the running
    // controller wrote.
    const float frozen = d.vc->speed;
    d.seconds(3.f);
    EXPECT_EQ(d.vc->speed, frozen);  // not refreshed without input
    EXPECT_LT(d.kmh(), moving);       // and the accelerator no longer drives
    // The right steer is still held here, so zero shows that the stop itself straightened the
    // wheels.
    EXPECT_EQ(d.vc->steerAngle(), 0.f);
}

TEST(Vehicle, DisabledBrakeControlGivesNoBraking) {
    struct Case {
        bool enabled;
        bool slows;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        Drive d;
        d.vc->StartEngine(1);
        d.hold(Accel, 4.f);
        const float before = d.kmh();
        // Disabled before the press, so the pedal is out of action for the whole 1.5 s of braking.
        d.in[Brake]->setEnabled(c.enabled);
        d.hold(Brake, 1.5f);
        // A coach off the throttle may lose a little speed by itself. The gap between under 3 and
        // over 10 keeps that from passing as braking.
        const float lost = before - d.kmh();
        if (c.slows)
            EXPECT_GT(lost, 10.f);
        else
            EXPECT_LT(lost, 3.f);
    }
}

TEST(Vehicle, SameInputsGiveTheSamePoseBitForBit) {
    auto run = [](Drive& d) {
        // Presses overlap on purpose: the accelerator stays down while steering and handbrake come
        // and go, so their combined effect is compared too.
        d.vc->StartEngine(1);
        d.in[Accel]->press();
        d.seconds(2.f);
        d.in[Left]->press();
        d.seconds(1.5f);
        d.in[Left]->release();
        d.in[Handbrake]->press();
        d.seconds(1.f);
    };
    // Both worlds exist before either runs, so state shared between engines would show up as a
    // difference. The comparisons are exact; a tolerance would hide small drift.
    Drive a, b;
    run(a);
    run(b);
    EXPECT_TRUE(a.coach->transform().position() == b.coach->transform().position());
    EXPECT_TRUE(a.coach->transform().rotation() == b.coach->transform().rotation());
    EXPECT_TRUE(a.vc->wheelFL->transform().rotation() == b.vc->wheelFL->transform().rotation());
    EXPECT_EQ(a.vc->speed, b.vc->speed);
}

TEST(Vehicle, ChaseCameraSitsBehindAndAboveWithTheVehiclesSettings) {
    Drive d;
    d.vc->cameraDistance = 14.f;
    d.vc->cameraHeight = 5.f;
    GameObject& rig = d.e.createObject("Rig", d.scene);
    auto& cam = rig.AddComponent<ChaseCamera>();
    // The distance and height must be set on the vehicle before this call: the camera has taken
    // over 14 by the next line, with no frame in between.
    cam.SetTarget(&d.coach->transform(), d.rb);
    EXPECT_EQ(cam.distance, 14.f);
    d.e.frame(Time::kFixedStepUs);
    const glm::vec3 at = d.coach->transform().position();
    // The coach still faces +z, so behind it is a smaller z. One frame is enough, which means the
    // camera starts in place and does not glide there.
    EXPECT_NEAR(rig.transform().position().z, at.z - 14.f, 0.05f);
    EXPECT_NEAR(rig.transform().position().y, at.y + 5.f, 0.05f);
    // It looks over the vehicle at the road ahead.
    const glm::vec3 aim = at + d.coach->transform().forward() * cam.lookAhead + glm::vec3(0.f, 2.f, 0.f);
    // A dot product above 0.9999 allows about 0.8 degrees between the two directions.
    EXPECT_GT(glm::dot(rig.transform().forward(), glm::normalize(aim - rig.transform().position())), 0.9999f);
}

TEST(VehicleTemplates, EveryCatalogueVariantLoadsStandsAndDrives) {
    for (const char* variant : {"coach", "tow", "luggage", "carrier"})
        for (int v = 0; v < 3; ++v) {
            const std::string path = "templates/vehicles/" + std::string(variant) + "_" + std::to_string(v) + ".json";
            // A fresh engine for each of the 12 templates, so no vehicle meets the remains of the
            // one before.
            Engine e{EngineConfig{Clock::Mode::Stepped, COACHLINE_SOURCE_DIR "/content"}};
            e.log().setEcho(false);
            // The catalogue's templates carry the game's lights, sound and render parts too.
            registerPlatformTypes(e.types());
            registerGameTypes(e.types());
            Scene& s = e.adoptScene(std::make_unique<Scene>("t", 2, ""), true);
            GameObject& g = e.createObject("Ground", &s);
            g.transform().setPosition({0.f, -0.5f, 0.f});
            g.AddComponent<BoxCollider>().size = {400.f, 1.f, 400.f};
            std::string err;
            GameObject* root = e.scenes().templateRoot(path, err);
            ASSERT_NE(root, nullptr) << err;
            // Spawned at 0.8 m, above its resting height, so that it drops and has to find its own
            // stand on the wheels.
            GameObject& car = e.instantiate(*root, glm::vec3(0.f, 0.8f, 0.f));
            EXPECT_EQ(car.tag(), "Player") << path;
            ASSERT_FALSE(car.children().empty());
            EXPECT_EQ(car.children().front()->name(), "CameraPoint") << path;
            for (const char* part : {"HeadLights", "LeftIndicatorLamp", "RightIndicatorLamp", "BrakeLights",
                                     "ReverseLights", "Cockpit"})
                EXPECT_NE(car.findChild(part), nullptr) << path << " " << part;
            // Colliders on child objects need the tag as well, since a hit may report the child
            // and not the vehicle's root.
            for (Collider* c : car.GetComponentsInChildren<Collider>()) EXPECT_EQ(c->gameObject().tag(), "Player");
            auto* vc = car.GetComponent<VehicleController>();
            const float mass = car.GetComponent<Rigidbody>()->mass;
            EXPECT_GE(mass, 2000.f);
            EXPECT_LE(mass, 4600.f);
            e.frames(50, Time::kFixedStepUs);
            EXPECT_GT(car.transform().up().y, 0.99f) << path;
            EXPECT_NEAR(car.transform().position().y, 0.45f, 0.15f) << path;  // on its wheels
            vc->StartEngine(1);
            auto& accel = e.createObject("Accelerator", &s).AddComponent<InputControl>();
            // A list of one is accepted: the accelerator comes first and the other controls are
            // simply absent.
            vc->SetInputs({&accel});
            accel.press();
            e.frames(200, Time::kFixedStepUs);
            EXPECT_GT(vc->forwardSpeedKmh(), 25.f) << path;
            EXPECT_GT(car.transform().up().y, 0.98f) << path;
        }
}

TEST(Vehicle, AtRestTheSpeedReadsZero) {
    // The suspension's push leaves the body a small upward velocity between steps; that is no motion.
    Drive d;
    d.vc->StartEngine(1);
    d.seconds(1.f);
    // At 3 per m/s, 0.05 stands for less than 2 cm a second.
    EXPECT_LT(d.vc->speed, 0.05f);
}

TEST(Vehicle, FullLockWithTheAcceleratorHeldCirclesAtACoachsPace) {
    // Asked for full lock and full throttle, a coach neither spirals out at top speed nor stalls:
    // it settles on a steady circle, within the sideways pull a coach can take without tipping.
    for (Pedal steer : {Right, Left}) {
        Drive d;
        d.vc->StartEngine(1);
        d.in[Accel]->press();
        d.in[steer]->press();
        // Lets the coach get past the run-up, so that the minimum and maximum below describe the
        // steady circle and not the start.
        d.seconds(8.f);
        float lowest = 1e9f, highest = 0.f;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 900; ++i) {  // 18 s, more than a lap
            d.seconds(0.02f);
            lowest = std::min(lowest, d.kmh());
            highest = std::max(highest, d.kmh());
            lo = glm::min(lo, d.coach->transform().position());
            hi = glm::max(hi, d.coach->transform().position());
        }
        EXPECT_GT(lowest, 15.f) << steer;
        EXPECT_LT(highest, 35.f) << steer;
        // Width and depth of the path are each one diameter, so their sum is four radii: 30 m and
        // 30 m give 60 * 0.25 = 15 m.
        const float radius = ((hi.x - lo.x) + (hi.z - lo.z)) * 0.25f;
        EXPECT_GT(radius, 10.f) << steer;
        EXPECT_LT(radius, 25.f) << steer;
        const float v = d.kmh() / 3.6f;
        // Sideways pull is v² / r: 27 km/h is 7.5 m/s, which on a 15 m radius gives 3.75 m/s². The
        // 15 percent covers an uneven circle.
        EXPECT_LT(v * v / radius, d.vc->maxLateralAccel * 1.15f) << steer;
        EXPECT_GT(d.coach->transform().up().y, 0.99f) << steer;
        // The circle lies on the side steered to.
        EXPECT_GT((lo.x + hi.x) * 0.5f * (steer == Right ? 1.f : -1.f), 5.f) << steer;
    }
}

TEST(Vehicle, SteeringHardAtSpeedWidensTheTurnAndSlowsTheCoach) {
    Drive d;
    d.vc->StartEngine(1);
    d.hold(Accel, 9.f);
    ASSERT_GT(d.kmh(), 45.f);
    // No step has run since hold() released the pedal, so the throttle is in effect never lifted.
    d.in[Accel]->press();
    d.in[Right]->press();
    d.seconds(1.f);
    const float v = d.kmh() / 3.6f;
    // The tightest wheel angle the pull allows: the radius is v² / a, and the tangent of the angle
    // is wheelbase / radius. With 7.2 m, a pull of 3 m/s² and 12 m/s that is atan(0.15), about 8.5
    // degrees.
    const float grip = glm::degrees(std::atan(d.vc->wheelbase() * d.vc->maxLateralAccel / (v * v)));
    EXPECT_LE(std::abs(d.vc->steerAngle()), grip + 0.5f) << "the tyres never turn tighter than the grip allows";
    d.seconds(10.f);
    EXPECT_LT(d.kmh(), 35.f) << "it scrubs off speed down to what the turn allows";
    EXPECT_GT(d.kmh(), 15.f);
}

TEST(Vehicle, AMoveByCodeIsNoSpeed) {
    Drive d;
    d.vc->StartEngine(1);
    d.hold(Accel, 2.f);
    const float before = d.vc->speed;
    // 50 m within one step of 0.02 s would be 2500 m/s, a speed reading of 7500, if the controller
    // worked from positions alone.
    d.coach->transform().setPosition(d.coach->transform().position() + glm::vec3(0.f, 0.f, 50.f));
    d.seconds(0.02f);
    EXPECT_NEAR(d.vc->speed, before, 2.f) << "the jump is not driving";
}
