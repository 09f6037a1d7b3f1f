/*
 * Turns a view number into a camera setup for rigs with a dashboard overlay. Each of the views 0
 * to 5 switches the orbit off and sets the chase, the overlay, the mounting and the fixed cameras
 * explicitly, so a view need not know which one came before it. The two mounted views also set the
 * lens to 60 after mounting.
 */
#include "presentation/VelkCamManagerchange.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "presentation/VelkCockpit_Camera.h"
#include "presentation/VelkWheel_Camera.h"

namespace cl {

void VelkCamManagerchange::bind(Binder<VelkCamManagerchange>& b) {
    bindCommon(b);
    b.field("dashboardUI", &VelkCamManagerchange::dashboardUI);
    bindDistances(b);
}

void VelkCamManagerchange::dashboard(bool on) {
    if (GameObject* d = dashboardUI.get()) d->SetActive(on);
}

void VelkCamManagerchange::fov60() {
    if (Camera* c = gameObject().GetComponent<Camera>()) c->fieldOfView = 60.f;
}

void VelkCamManagerchange::applyView(int view) {
    switch (view) {
    case 0:
    case 1:
    case 2: {
        orbitOff();
        // The view number indexes both arrays, so view 1 chases at newDist and newHeight.
        const float d[] = {dist, newDist, lastDist}, h[] = {height, newHeight, lastHeight};
        chase(true, d[view], h[view]);
        dashboard(false);
        detach();
        fixedTracking(false);
        break;
    }
    case 3:
        orbitOff();
        chase(false, dist, height);
        dashboard(true);
        mountAt(cockpitCamera.get());
        fov60();
        fixedTracking(false);
        break;
    case 4:
        orbitOff();
        chase(false, dist, height);
        dashboard(false);
        mountAt(wheelCamera.get());
        fov60();
        fixedTracking(false);
        break;
    case 5:
        orbitOff();
        chase(false, dist, height);
        dashboard(false);
        detach();
        fixedTracking(true);
        break;
    // An unknown view is only logged; the rig keeps its current setup.
    default: engine().log().line("Do not know"); break;
    }
}

} // namespace cl
