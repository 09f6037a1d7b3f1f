/*
 * Steps two camera managers through their six views and checks what each view does to the rig, its
 * lens, the reverse camera, the fixed cameras and the dashboard. CamRig builds the same vehicle
 * and camera rig for either manager, and tests call ChangeCamera and then run a frame where an
 * effect arrives late. The views form a cycle held in cameraChangeCount, so a test's result
 * depends on how many changes came before. Further tests check that the vehicle templates carry
 * the cameras and markers such a rig needs, and that gauges show the vehicle's readings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/FixedCameraSystem.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/VelkCamManager.h"
#include "presentation/VelkCamManagerchange.h"
#include "presentation/VelkCockpit_Camera.h"
#include "presentation/VelkWheel_Camera.h"
#include "presentation/VelkDashboardInputs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardReadings.h"

using namespace cl;

namespace {

constexpr std::int64_t kFrameUs = 15625;  // 1/64 s: whole seconds are whole frames

// A vehicle with camera settings 10 and 5, a reverse camera on its first child, cockpit and
// wheel markers; a rig with chase, orbit, lens and camera; two fixed cameras along the road.
template <class Manager>
struct CamRig {
    Engine e{EngineConfig{Clock::Mode::Stepped, std::string(COACHLINE_SOURCE_DIR) + "/content"}};
    GameObject* coach = nullptr;
    GameObject *cockpit = nullptr, *wheel = nullptr;
    Camera* reverseCam = nullptr;
    GameObject* rig = nullptr;
    Manager* cams = nullptr;
    ChaseCamera* chase = nullptr;
    FixedCameraSystem* fixed = nullptr;
    GameObject *fixedA = nullptr, *fixedB = nullptr;

    // Without the fixed cameras, fixed, fixedA and fixedB stay null and the manager gets a null
    // mainFixedCamera, which is the case of a level that has none.
    explicit CamRig(bool withFixed = true) {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        registerGameTypes(e.types());
        coach = &e.createObject("Coach");
        coach->setTag("Player");
        auto& vc = coach->AddComponent<VehicleController>();
        vc.cameraDistance = 10.f;
        vc.cameraHeight = 5.f;
        GameObject& rev = e.createObject("ReverseCamera", nullptr, coach);
        rev.transform().setLocalPosition({0.f, 2.f, -6.f});
        reverseCam = &rev.AddComponent<Camera>();
        // Off at the start, so that finding it enabled later proves the manager switched it on.
        reverseCam->setEnabled(false);
        // The markers sit under a body part, so their pose is relative to that part.
        GameObject& body = e.createObject("Body", nullptr, coach);
        body.transform().setLocalPosition({0.f, 1.f, 0.f});
        cockpit = &e.createObject("Cockpit", nullptr, &body);
        cockpit->transform().setLocalPosition({-0.8f, 1.6f, 4.5f});
        cockpit->transform().setLocalRotation(yawDegrees(5.f));
        cockpit->AddComponent<VelkCockpit_Camera>();
        wheel = &e.createObject("WheelView", nullptr, coach);
        wheel->transform().setLocalPosition({1.9f, 0.6f, 3.f});
        wheel->AddComponent<VelkWheel_Camera>();
        // Away from the origin and turned, so that mixing up local and world positions gives a
        // visibly wrong result. The markers were placed in local terms and move along.
        coach->transform().setPositionAndRotation({20.f, 0.f, 50.f}, yawDegrees(90.f));

        GameObject* fixedRoot = nullptr;
        if (withFixed) {
            fixedRoot = &e.createObject("FixedCameras");
            fixed = &fixedRoot->AddComponent<FixedCameraSystem>();
            fixedA = &e.createObject("PostA", nullptr, fixedRoot);
            fixedA->transform().setPosition({0.f, 6.f, 0.f});
            fixedB = &e.createObject("PostB", nullptr, fixedRoot);
            // The coach at (20, 0, 50) is about 15 m from this post and 54 m from PostA, so the
            // nearest one is beyond doubt.
            fixedB->transform().setPosition({30.f, 6.f, 60.f});
            for (GameObject* p : {fixedA, fixedB}) p->AddComponent<Camera>().depth = 5.f;
        }
        rig = &e.createObject("CameraRig");
        // Held inactive while it is put together, so that on activation the manager finds its
        // sibling components and mainFixedCamera already there.
        rig->SetActive(false);
        rig->AddComponent<Camera>().fieldOfView = 50.f;
        chase = &rig->AddComponent<ChaseCamera>();
        chase->smoothing = 0.f;
        rig->AddComponent<OrbitCamera>();
        // Differs from the camera's own 50, so a test can tell whether the lens or the camera
        // decides the field of view.
        rig->AddComponent<VirtualCamera>().fieldOfView = 45.f;
        cams = &rig->AddComponent<Manager>();
        cams->mainFixedCamera = fixedRoot;
        rig->SetActive(true);
        // One frame lets the new components start before a test touches them.
        frames(1);
    }
    void frames(int n) { e.frames(n, kFrameUs); }
    int logCount(const std::string& line) {
        const auto& l = e.log().lines();
        // Counts lines equal to the text as a whole; a longer line that contains it does not
        // count.
        return int(std::count(l.begin(), l.end(), line));
    }
    float fov() const { return rig->GetComponent<Camera>()->fieldOfView; }
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_LT(glm::length(a - b), tol) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(VelkCamManager, CyclesSixViewsWithTheVehiclesOwnDistances) {
    CamRig<VelkCamManager> r;
    // Starting on the last view makes the first ChangeCamera wrap round to view 0.
    EXPECT_EQ(r.cams->cameraChangeCount, 5);
    r.cams->target = r.coach;
    struct Want {
        int view;
        bool chaseOn;
        float dist, height;
    };
    // The chase views use 100, 90 and 72 percent of the vehicle's 10 and 5. From view 3 on the
    // full values are back, and the last row checks the wrap from 5 to 0.
    const Want wants[] = {{0, true, 10.f, 5.f}, {1, true, 9.f, 4.5f}, {2, true, 7.2f, 3.6f},
                          {3, false, 10.f, 5.f}, {4, false, 10.f, 5.f}, {5, false, 10.f, 5.f}, {0, true, 10.f, 5.f}};
    for (const Want& w : wants) {
        r.cams->ChangeCamera();
        r.frames(1);
        SCOPED_TRACE("view " + std::to_string(w.view));
        EXPECT_EQ(r.cams->cameraChangeCount, w.view);
        EXPECT_EQ(r.chase->enabled(), w.chaseOn);
        EXPECT_FLOAT_EQ(r.chase->distance, w.dist);
        EXPECT_FLOAT_EQ(r.chase->height, w.height);
        // Holds in the views without the chase camera too: it is switched off there but keeps its
        // target.
        EXPECT_EQ(r.chase->target.get(), r.coach);
        EXPECT_FALSE(r.rig->GetComponent<OrbitCamera>()->enabled());
        // The rig is a child of the vehicle only while mounted, in the cockpit and wheel views;
        // elsewhere it must be free to move by itself.
        EXPECT_EQ(r.rig->transform().parent() != nullptr, w.view == 3 || w.view == 4);
        EXPECT_EQ(r.fixed->tracking, w.view == 5);
    }
}

TEST(VelkCamManager, AChangeBeforeTheTargetIsSetOnlyAdvances) {
    CamRig<VelkCamManager> r;
    r.cams->ChangeCamera();  // a C press during the intro
    // The count went from 5 to 0 but nothing was applied: no chase target and no distance.
    EXPECT_EQ(r.cams->cameraChangeCount, 0);
    EXPECT_EQ(r.chase->target.get(), nullptr);
    EXPECT_FLOAT_EQ(r.cams->newDist, 0.f);
    r.cams->target = r.coach;
    r.cams->ChangeCamera();  // the level controller's call when play begins
    // The early press used up view 0, so play starts in view 1 and the distance is 90 percent of
    // 10.
    EXPECT_EQ(r.cams->cameraChangeCount, 1);
    EXPECT_FLOAT_EQ(r.chase->distance, 9.f);
}

TEST(VelkCamManager, CockpitViewMountsAtTheMarkerWithTheReverseCameraAndHoldsItThere) {
    CamRig<VelkCamManager> r;
    // The manager looks for the player on a timer, so the vehicle and its reverse camera are known
    // only after these 64 frames.
    r.frames(64);  // findPlayer, 1 s after start
    EXPECT_EQ(r.cams->player.get(), r.coach);
    EXPECT_EQ(r.cams->reverseCamera.get(), r.reverseCam);
    r.cams->target = r.coach;
    for (int i = 0; i < 4; ++i) r.cams->ChangeCamera();  // 0, 1, 2, 3
    EXPECT_EQ(r.logCount("reverseCameraActive"), 1);
    EXPECT_TRUE(r.reverseCam->enabled());
    EXPECT_TRUE(r.cams->activateDashboard);
    // The parent is the vehicle's root, although the marker itself hangs under Body.
    EXPECT_EQ(r.rig->transform().parent(), &r.coach->transform());
    // The marker's local position is taken over as it stands: under the coach the rig sits at a
    // height of 1.6, without the 1 m that Body adds to the marker.
    expectNear(r.rig->transform().localPosition(), r.cockpit->transform().localPosition());
    // The lens takes 60 and hands it to the camera in the late step.
    r.frames(1);
    EXPECT_FLOAT_EQ(r.fov(), 60.f);
    // Knocked out of place, the rig is put back within a second.
    r.rig->transform().setLocalPosition({5.f, 5.f, 5.f});
    r.frames(64);
    expectNear(r.rig->transform().localPosition(), r.cockpit->transform().localPosition());

    r.cams->ChangeCamera();  // 4: the wheel
    EXPECT_FALSE(r.reverseCam->enabled());
    EXPECT_FALSE(r.cams->activateDashboard);
    expectNear(r.rig->transform().localPosition(), r.wheel->transform().localPosition());
    // A world position, kept to compare with after the rig is detached. It stays valid because
    // nothing moves the coach here.
    const glm::vec3 atWheel = r.rig->transform().position();
    // Just over two seconds, so a call repeating each second gets at least two chances to pull the
    // rig back to the cockpit.
    r.frames(130);  // the repeating call still runs but no longer re-mounts
    expectNear(r.rig->transform().localPosition(), r.wheel->transform().localPosition());

    r.cams->ChangeCamera();  // 5: detached where the wheel view left it; the nearest post shows the coach
    r.frames(1);
    EXPECT_EQ(r.rig->transform().parent(), nullptr);
    // Detaching has to keep the world pose; keeping the local one would throw the rig close to the
    // origin.
    expectNear(r.rig->transform().position(), atWheel);
    EXPECT_EQ(r.fixed->current(), r.fixedB);
    EXPECT_TRUE(r.fixedB->GetComponent<Camera>()->enabled());
    EXPECT_FALSE(r.fixedA->GetComponent<Camera>()->enabled());
    // The post's camera takes over the picture from the rig's, and gives it back below once view 0
    // switches the post off.
    EXPECT_EQ(activeCamera(r.e), r.fixedB->GetComponent<Camera>());
    r.cams->ChangeCamera();  // 0: the fixed cameras let go
    r.frames(1);
    EXPECT_FALSE(r.fixedB->GetComponent<Camera>()->enabled());
    EXPECT_EQ(activeCamera(r.e), r.rig->GetComponent<Camera>());
    r.cams->ChangeCamera(), r.cams->ChangeCamera(), r.cams->ChangeCamera();  // 3 again
    // Once for each time the cockpit view was entered; the repeated mounting in between adds no
    // line.
    EXPECT_EQ(r.logCount("reverseCameraActive"), 2);
}

TEST(VelkCamManager, TheCameraKeyChangesTheViewAndViewsLeaveTheFieldOfViewAlone) {
    CamRig<VelkCamManager> r(false);
    r.cams->target = r.coach;
    // The tap is picked up by the next frame, which makes the change from view 5 to view 0.
    r.e.input().tapKey("C");
    r.frames(1);
    EXPECT_EQ(r.cams->cameraChangeCount, 0);
    // 45 and not 50: the lens has overwritten the camera's own value, and the chase view did not
    // touch it.
    EXPECT_FLOAT_EQ(r.fov(), 45.f);  // the lens as authored
    // Passes through views 3 and 4, which set the lens to 60, and ends in view 5, where the
    // missing fixed cameras must do no harm.
    for (int i = 0; i < 5; ++i) r.cams->ChangeCamera();  // to 5 with no fixed-camera system
    r.frames(1);
    EXPECT_EQ(r.cams->cameraChangeCount, 5);
    EXPECT_EQ(r.rig->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(r.fov(), 60.f);  // kept from views 3 and 4
    // A count outside the six views is answered with a log line.
    r.cams->cameraChangeCount = 7;
    r.cams->ChangeCamera();
    EXPECT_EQ(r.logCount("Do not know"), 1);
}

TEST(VelkCamManagerchange, ShowsTheDashboardOnlyInTheCockpitView) {
    CamRig<VelkCamManagerchange> r;
    GameObject& dash = r.e.createObject("Dashboard");
    r.cams->dashboardUI = &dash;
    r.cams->target = r.coach;
    // The first change has to land on view 0 for the loop variable to match the manager's view.
    for (int view = 0; view <= 5; ++view) {
        r.cams->ChangeCamera();
        EXPECT_EQ(dash.activeSelf(), view == 3) << "view " << view;
        if (view == 3 || view == 4) {
            // Read with no frame in between, so this manager sets the camera itself; the other one
            // goes through the lens and needs a late step.
            EXPECT_FLOAT_EQ(r.fov(), 60.f) << "view " << view;
        }
    }
    // This manager leaves the reverse camera alone, even in the cockpit view.
    EXPECT_EQ(r.logCount("reverseCameraActive"), 0);
    EXPECT_FALSE(r.reverseCam->enabled());
}

} // namespace

namespace {

TEST(VehicleTemplates, EveryVariantCarriesItsCameraMarkersReverseCameraAndSettings) {
    for (const char* variant : {"coach", "tow", "luggage", "carrier"})
        for (int v = 0; v < 3; ++v) {
            const std::string path = "templates/vehicles/" + std::string(variant) + "_" + std::to_string(v) + ".json";
            SCOPED_TRACE(path);
            Engine e{EngineConfig{Clock::Mode::Stepped, COACHLINE_SOURCE_DIR "/content"}};
            e.log().setEcho(false);
            registerPlatformTypes(e.types());
            registerGameTypes(e.types());
            std::string err;
            GameObject* root = e.scenes().templateRoot(path, err);
            ASSERT_NE(root, nullptr) << err;
            GameObject& car = e.instantiate(*root, glm::vec3(0.f, 0.8f, 0.f));
            EXPECT_EQ(car.GetComponentsInChildren<VelkCockpit_Camera>().size(), 1u);
            EXPECT_EQ(car.GetComponentsInChildren<VelkWheel_Camera>().size(), 1u);
            // Taken by position, so the object that carries the reverse camera must stay the first
            // child in the templates.
            Camera* reverse = car.transform().child(0)->gameObject().GetComponent<Camera>();
            ASSERT_NE(reverse, nullptr);
            EXPECT_FALSE(reverse->enabled());
            // It draws into a named texture, so that its picture can be shown on a screen inside
            // the vehicle.
            EXPECT_EQ(reverse->targetTexture, "reverse");
            // Looking back: the reverse camera faces away from the coach's forward.
            EXPECT_LT(glm::dot(reverse->transform().forward(), car.transform().forward()), -0.5f);
            const auto* vc = car.GetComponent<VehicleController>();
            ASSERT_NE(vc, nullptr);
            EXPECT_GT(vc->cameraDistance, 10.f);
            EXPECT_GT(vc->cameraHeight, 3.f);
            // The cockpit eye sits at the front, above the wheels; the wheel view beside the body.
            const glm::vec3 eye = car.GetComponentInChildren<VelkCockpit_Camera>()->transform().localPosition();
            const glm::vec3 side = car.GetComponentInChildren<VelkWheel_Camera>()->transform().localPosition();
            EXPECT_GT(eye.z, 3.f);
            EXPECT_GT(eye.y, 1.5f);
            EXPECT_LT(side.x, -1.5f);
        }
}

TEST(VelkDashboardInputs, ShowsTheReadingsTheVehicleControllerWrites) {
    Engine e{EngineConfig{Clock::Mode::Stepped, COACHLINE_SOURCE_DIR "/content"}};
    e.log().setEcho(false);
    registerPlatformTypes(e.types());
    registerGameTypes(e.types());
    GameObject& coach = e.createObject("Coach");
    coach.setTag("Player");
    // The readings are set by hand, with no VehicleController on the coach, so nothing overwrites
    // them during the frame.
    auto& readings = coach.AddComponent<DashboardReadings>();
    GameObject& dash = e.createObject("Dashboard");
    // The gauges get their text fields but no link to the coach; they have to find its readings
    // themselves.
    auto& gauges = dash.AddComponent<VelkDashboardInputs>();
    Text* texts[3];
    for (int i = 0; i < 3; ++i) texts[i] = &e.createObject("Gauge" + std::to_string(i), nullptr, &dash).AddComponent<Text>();
    gauges.rpmText = texts[0];
    gauges.kmhText = texts[1];
    gauges.gearText = texts[2];
    readings.RPM = 1843.6f;
    readings.KMH = 37.2f;
    readings.Gear = 3.f;
    e.frames(1, kFrameUs);
    EXPECT_FLOAT_EQ(gauges.KMH, 37.2f);
    // Rounded, not cut off: 1843.6 gives 1844, while 37.2 below gives 37.
    EXPECT_EQ(texts[0]->text, "1844 rpm");
    EXPECT_EQ(texts[1]->text, "37 km/h");
    EXPECT_EQ(texts[2]->text, "3");
    // A gear of -1 is reverse and shows as a letter instead of a number.
    readings.Gear = -1.f;
    e.frames(1, kFrameUs);
    EXPECT_EQ(texts[2]->text, "R");
}

} // namespace
