/*
 * Steps a camera rig through six views of the target vehicle. Pressing C, or calling the bound
 * ChangeCamera, advances the count, points the cameras at the target, recomputes the distances and
 * looks up the vehicle's markers, then hands the view number to the subclass's applyView. The
 * small methods below are the building blocks for applyView, and they do nothing for a camera
 * reference that is unset.
 */
#include "presentation/CameraRig.h"

#include "platform/core/Engine.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/FixedCameraSystem.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/VelkCockpit_Camera.h"
#include "presentation/VelkWheel_Camera.h"

namespace cl {

void CameraRig::Awake() {
    cameraChangeCount = 5;  // so that the first change selects view 0
    carCamera = gameObject().GetComponent<ChaseCamera>();
    orbitScript = gameObject().GetComponent<OrbitCamera>();
    // Unlike the two lookups above, an authored fixedCamScript survives when mainFixedCamera is
    // unset.
    if (mainFixedCamera) fixedCamScript = mainFixedCamera->GetComponent<FixedCameraSystem>();
}

void CameraRig::Update() {
    if (engine().input().GetKeyDown("C")) ChangeCamera();
}

void CameraRig::ChangeCamera() {
    cameraChangeCount = cameraChangeCount == 5 ? 0 : cameraChangeCount + 1;
    GameObject* t = target.get();
    if (!t) return;
    if (ChaseCamera* c = carCamera.get()) c->target = t;
    // The vehicle controller carries the per-vehicle camera settings; a vehicle without one
    // keeps the distances of the last.
    if (const auto* v = t->GetComponent<VehicleController>()) {
        dist = v->cameraDistance;
        height = v->cameraHeight;
    }
    // Two closer steps: 10% off, then a further 20% off that. A distance of 12 gives 10.8 and
    // 8.64; a height of 4.5 gives 4.05 and 3.24.
    newDist = dist - dist / 10.f;
    newHeight = height - height / 10.f;
    lastDist = newDist - newDist / 5.f;
    lastHeight = newHeight - newHeight / 5.f;
    if (ChaseCamera* c = carCamera.get()) c->distance = dist, c->height = height;
    if (OrbitCamera* o = orbitScript.get()) o->target = t, o->distance = dist;
    // Looked up again on each change because the target may be another vehicle by now; a null
    // result is dealt with in mountAt.
    cockpitCamera = t->GetComponentInChildren<VelkCockpit_Camera>();
    wheelCamera = t->GetComponentInChildren<VelkWheel_Camera>();
    if (FixedCameraSystem* f = fixedCamScript.get()) f->SetPlayer(&t->transform());
    // Has to come last: the views read the distances and markers set above.
    applyView(cameraChangeCount);
}

void CameraRig::chase(bool on, float d, float h) {
    ChaseCamera* c = carCamera.get();
    if (!c) return;
    c->distance = d;
    c->height = h;
    c->setEnabled(on);
}

void CameraRig::orbitOff() {
    if (OrbitCamera* o = orbitScript.get()) o->setEnabled(false);
}

void CameraRig::detach() { transform().setParent(nullptr, true); }

void CameraRig::mountAt(const Component* marker) {
    GameObject* t = target.get();
    if (!t) return;
    if (!marker) {
        engine().log().line("Camera rig '" + gameObject().name() + "': vehicle '" + t->name() +
                            "' has no marker for this view; the camera stays where it is");
        return;
    }
    // The marker's local pose is copied as it stands, so the rig lands exactly on the marker only
    // if the marker's parent has the same pose as the target, as when it is a direct child.
    transform().setParent(&t->transform(), true);
    transform().setLocalPosition(marker->transform().localPosition());
    transform().setLocalRotation(marker->transform().localRotation());
}

void CameraRig::fixedTracking(bool on) {
    if (FixedCameraSystem* f = fixedCamScript.get()) f->tracking = on;
}

} // namespace cl
