/*
 * Applies the six views of the rig: 0 to 2 chase at shrinking distances, 3 mounts at the cockpit
 * marker with the reverse camera on, 4 mounts at the wheel marker, and 5 leaves the work to the
 * fixed camera. Each case sets the reverse camera, dashboard flag, orbit, chase and tracking
 * itself, so it does not rely on the view before it.
 */
#include "presentation/VelkCamManager.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "presentation/VelkCockpit_Camera.h"
#include "presentation/VelkWheel_Camera.h"

namespace cl {

void VelkCamManager::bind(Binder<VelkCamManager>& b) {
    b.field("activateDashboard", &VelkCamManager::activateDashboard);
    bindCommon(b);
    b.field("reverseCamera", &VelkCamManager::reverseCamera).field("player", &VelkCamManager::player);
    bindDistances(b);
    b.op("findPlayer", &VelkCamManager::findPlayer).op("cameraPosition", &VelkCamManager::cameraPosition);
}

void VelkCamManager::Start() { Invoke("findPlayer", 1.f); }

// Runs one second after Start. The reverse camera must sit on the first child of the object tagged
// "Player"; otherwise the reference is null and reverse() has no effect.
void VelkCamManager::findPlayer() {
    player = engine().FindWithTag("Player");
    Transform* first = player ? player->transform().child(0) : nullptr;
    reverseCamera = first ? first->gameObject().GetComponent<Camera>() : nullptr;
}

void VelkCamManager::reverse(bool on) {
    if (Camera* c = reverseCamera.get()) c->setEnabled(on);
}

void VelkCamManager::lens60() {
    if (auto* v = gameObject().GetComponent<VirtualCamera>()) v->fieldOfView = 60.f;
}

void VelkCamManager::cameraPosition() {
    // The flag gates the repeating call begun in view 3: once another view clears it, a later call
    // returns here and does not pull the rig back to the cockpit.
    if (!activateDashboard) return;
    mountAt(cockpitCamera.get());
    lens60();
}

void VelkCamManager::applyView(int view) {
    switch (view) {
    case 0:
    case 1:
    case 2: {
        reverse(false);
        activateDashboard = false;
        orbitOff();
        // The case labels keep view within 0..2, the bounds of both arrays.
        const float d[] = {dist, newDist, lastDist}, h[] = {height, newHeight, lastHeight};
        chase(true, d[view], h[view]);
        detach();
        fixedTracking(false);
        break;
    }
    case 3:
        engine().log().line("reverseCameraActive");
        reverse(true);
        orbitOff();
        // The chase camera is on this same object, so it is switched off before the rig is posed.
        chase(false, dist, height);
        mountAt(cockpitCamera.get());
        lens60();
        activateDashboard = true;
        InvokeRepeating("cameraPosition", 1.f, 1.f);
        fixedTracking(false);
        break;
    case 4:
        reverse(false);
        activateDashboard = false;
        orbitOff();
        chase(false, dist, height);
        mountAt(wheelCamera.get());
        lens60();
        fixedTracking(false);
        break;
    case 5:
        reverse(false);
        activateDashboard = false;
        orbitOff();
        chase(false, dist, height);
        // Undoes the mounting of view 4, so the rig stops riding along with the vehicle.
        detach();
        fixedTracking(true);
        break;
    // The cycle itself yields 0..5; this is reached only if cameraChangeCount was set from
    // outside, as 7 would become 8.
    default: engine().log().line("Do not know"); break;
    }
}

} // namespace cl
