#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameTypes.h"
#include "level/GameControllerScript.h"
#include "objectives/FinalDestination.h"
#include "objectives/ObjectivesTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Cutscene.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AnalyticsService.h"
#include "signalling/LightController.h"

namespace cl::test {

inline void registerParkTypes(TypeRegistry& t) {
    registerPlatformTypes(t);
    registerAnimTypes(t);
    registerGameTypes(t);
    registerObjectivesTypes(t);
}

// A level scene with its real level controller (prompts and level-clear panel as plain objects),
// and a coach made of two tagged boxes on one kinematic body: the front box spans local z 1..5,
// the rear box -5..-1, so a bay edge can be put between them. Frames of 1/64 s keep the float
// hold timers exact. One per test case: every case gets a fresh engine.
struct BayRig {
    static constexpr std::int64_t kFrameUs = 15625;

    Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
    Scene* level = nullptr;
    GameControllerScript* gc = nullptr;
    GameObject *parkImg = nullptr, *reverseImg = nullptr, *clearPanel = nullptr;
    GameObject* coach = nullptr;
    GameObject *front = nullptr, *rear = nullptr;
    LightController* lights = nullptr;

    BayRig() {
        e.log().setEcho(false);
        registerParkTypes(e.types());
        AnalyticsService::Settings an;
        an.path = "";
        e.install(std::make_unique<AnalyticsService>(e, an));
        level = &e.adoptScene(std::make_unique<Scene>("4_LevelPark", 4, ""), true);

        parkImg = &e.createObject("ParkingImage");
        reverseImg = &e.createObject("ReverseParking");
        clearPanel = &e.createObject("LevelClear");
        for (GameObject* o : {parkImg, reverseImg, clearPanel}) o->SetActive(false);

        coach = &e.createObject("Coach");
        coach->setTag("Player");
        auto& rb = coach->AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        front = &e.createObject("Front", nullptr, coach);
        rear = &e.createObject("Rear", nullptr, coach);
        for (GameObject* part : {front, rear}) {
            part->setTag("Player");
            part->transform().setLocalPosition({0.f, 1.f, part == front ? 3.f : -3.f});
            part->AddComponent<BoxCollider>().size = glm::vec3(2.f, 2.f, 4.f);
        }
        lights = &coach->AddComponent<LightController>();
        lights->parkClip = AudioDevice::of(e).clip("sounds/parking_chime.wav");
        place(-40.f);

        GameObject& g = e.createObject("GameController");
        g.SetActive(false);
        gc = &g.AddComponent<GameControllerScript>();
        gc->DontLoadENV = true;
        gc->parkingImage = parkImg;
        gc->reverseParkingShow = reverseImg;
        gc->levelClearDialogue = clearPanel;
        gc->playerRef = coach;
        g.SetActive(true);
    }

    // A bay of 8 x 4 x 30 m around the origin; its forward (+z) points into it.
    FinalDestination& bay(bool reverse = false, float timeToClear = 5.f) {
        GameObject& o = e.createObject("Bay");
        o.AddComponent<BoxCollider>().isTrigger = true;
        o.GetComponent<BoxCollider>()->size = glm::vec3(8.f, 4.f, 30.f);
        auto& fd = o.AddComponent<FinalDestination>();
        fd.reverseParking = reverse;
        fd.timeToClear = timeToClear;
        fd.gameManagerScript = gc;
        return fd;
    }

    // Coach positions along the bay's axis: only the front box inside, both inside, only the rear.
    static constexpr float kFrontIn = -16.5f, kBothIn = 0.f, kRearIn = 16.5f, kOut = -40.f;
    void place(float z, float yawDeg = 0.f) {
        coach->transform().setPositionAndRotation({0.f, 0.f, z}, yawDegrees(yawDeg));
    }

    void frames(int n) { e.frames(n, kFrameUs); }
    void seconds(double s) { frames(int(s * 64.0 + 0.5)); }
    // Past the bay's delayed start.
    void settle() { seconds(1.25); }
    int clears() {
        const auto& l = e.log().lines();
        return int(std::count(l.begin(), l.end(), std::string("You Win")));
    }
    bool chimed() const { return LightController::exists(lights->parkSource); }
    // Frames stepped until the level is cleared once more, counting the frame of the call; -1 if
    // it does not come within `limit` frames.
    int framesToNextClear(int limit) {
        const int before = clears();
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (clears() > before) return n;
        }
        return -1;
    }
    // Moves the coach and steps frames until the bay has seen it (the prompt appears).
    void enterAt(float z, float yawDeg = 0.f) {
        place(z, yawDeg);
        for (int n = 0; n < 4 && !parkImg->activeSelf() && !reverseImg->activeSelf(); ++n) frames(1);
    }
};

} // namespace cl::test
