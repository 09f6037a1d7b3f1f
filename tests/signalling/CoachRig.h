#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "level/PointsController.h"
#include "platform/PlatformTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "signalling/LightController.h"

namespace cl::test {

inline std::string contentRoot() { return std::string(COACHLINE_SOURCE_DIR) + "/content"; }

inline void registerAll(TypeRegistry& t) {
    registerPlatformTypes(t);
    registerGameTypes(t);
}

// A quiet engine on the game's content, stepped in 10 ms frames so that every schedule of the
// game (0.3 s, 0.5 s, 0.8 s, 1 s) lands exactly on a frame.
struct Rig {
    static constexpr std::int64_t kFrameUs = 10000;
    Engine e{EngineConfig{Clock::Mode::Stepped, contentRoot()}};

    Rig() {
        e.log().setEcho(false);
        registerAll(e.types());
        // Analytics stay in memory: a test never writes to the player's data folder.
        AnalyticsService::Settings analytics;
        analytics.path = "";
        e.install(std::make_unique<AnalyticsService>(e, analytics));
    }
    void frames(int n) { e.frames(n, kFrameUs); }
    // Steps until the game clock reaches t (microseconds).
    void until(std::int64_t t) {
        while (e.time().timeUs < t) e.frame(kFrameUs);
    }
    std::shared_ptr<AudioClip> clip(const std::string& path) { return AudioDevice::of(e).clip(path); }
    GameObject& child(GameObject& parent, const std::string& name) { return e.createObject(name, nullptr, &parent); }
};

// A coach as the vehicle templates build one: root tagged "Player" with its lights, lamp
// children, the heads-up lamp pictures, and (on request) a body that trigger volumes see.
struct CoachRig : Rig {
    GameObject* coach = nullptr;
    LightController* lights = nullptr;
    std::vector<GameObject*> left, right;
    GameObject* head = nullptr;
    GameObject* dash = nullptr;
    GameObject *leftImg = nullptr, *rightImg = nullptr, *doubleImg = nullptr, *fullImg = nullptr;
    std::vector<std::shared_ptr<AudioClip>> radio;

    CoachRig() {
        coach = &e.createObject("Coach");
        coach->setTag("Player");
        for (int i = 0; i < 2; ++i) left.push_back(&child(*coach, "LeftIndicatorLamp"));
        for (int i = 0; i < 2; ++i) right.push_back(&child(*coach, "RightIndicatorLamp"));
        head = &child(*coach, "HeadLights");
        dash = &child(*coach, "DashboardHazard");
        for (GameObject* l : left) l->SetActive(false);
        for (GameObject* l : right) l->SetActive(false);
        head->SetActive(false);
        dash->SetActive(false);
        GameObject& hud = e.createObject("HUD");
        leftImg = &child(hud, "LeftIndImage");
        rightImg = &child(hud, "RightIndImage");
        doubleImg = &child(hud, "DoubleIndImage");
        fullImg = &child(hud, "FullLightsImage");
        for (GameObject* o : {leftImg, rightImg, doubleImg, fullImg}) o->SetActive(false);

        lights = &coach->AddComponent<LightController>();
        for (GameObject* l : left) lights->leftInd.emplace_back(l);
        for (GameObject* l : right) lights->rightInd.emplace_back(l);
        lights->frontLights = {head};
        lights->DoubleIndicatorDashboard = dash;
        lights->LeftIndImage = leftImg;
        lights->RightIndImage = rightImg;
        lights->DoubleIndImage = doubleImg;
        lights->FullLightsImage = fullImg;
        lights->indicatorClip = clip("sounds/indicator_tick.wav");
        lights->lightsOnClip = clip("sounds/light_click.wav");
        lights->hornClip = clip("sounds/horn.wav");
        lights->parkClip = clip("sounds/parking_chime.wav");
        lights->reverseClip = clip("sounds/reverse_beep.wav");
        lights->brakeClip = clip("sounds/brake.wav");
        lights->windShieldClip = clip("sounds/wiper.wav");
        for (int i = 0; i < 5; ++i) radio.push_back(clip("sounds/radio_" + std::to_string(i) + ".wav"));
        lights->radioChatterClips = radio;
    }

    // A kinematic body under the coach, so trigger volumes see it arrive when it is moved.
    VehicleController* makeSolid() {
        auto& rb = coach->AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        coach->AddComponent<BoxCollider>().size = glm::vec3(2.f, 2.f, 4.f);
        return &coach->AddComponent<VehicleController>();
    }
    void moveTo(const glm::vec3& p) { coach->transform().setPosition(p); }
    // Into a volume at the origin and out again, with two frames for the contact to be reported.
    void enter() {
        moveTo({0.f, 0.f, 0.f});
        frames(2);
    }
    void leave() {
        moveTo({0.f, 0.f, -50.f});
        frames(2);
    }
    int tip() { return e.store().GetInt("Tip"); }

    // The coach's sound objects of that name that are still in the scene.
    std::vector<AudioSource*> sounds(const std::string& name) const {
        std::vector<AudioSource*> out;
        for (GameObject* c : coach->children())
            if (c->name() == name && !c->destroyRequested())
                if (auto* s = c->GetComponent<AudioSource>()) out.push_back(s);
        return out;
    }
    bool lit(const std::vector<GameObject*>& lamps) const {
        for (GameObject* l : lamps)
            if (!l->activeSelf()) return false;
        return true;
    }
    bool dark(const std::vector<GameObject*>& lamps) const {
        for (GameObject* l : lamps)
            if (l->activeSelf()) return false;
        return true;
    }
};

// A message line and points controller, as the level controller wires them at spawn.
struct Points {
    GameObject* feedback = nullptr;
    Text* text = nullptr;
    PointsController* points = nullptr;

    Points(Engine& e, LightController* lights) {
        feedback = &e.createObject("ImmedFeedback");
        text = &feedback->AddComponent<Text>();
        feedback->SetActive(false);
        GameObject& pc = e.createObject("PointsController");
        points = &pc.AddComponent<PointsController>();
        points->ImmedFeedback = text;
        points->playerLights = lights;
    }
};

inline const glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
inline const glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};

} // namespace cl::test
