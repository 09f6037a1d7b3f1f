#pragma once
#include "platform/core/TypeRegistry.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/FixedCameraSystem.h"
#include "platform/vehicle/OrbitCamera.h"
#include "presentation/VelkCockpit_Camera.h"
#include "presentation/VelkWheel_Camera.h"

namespace cl {

// What the two camera managers share: the rig's cameras, the view cycle 5 -> 0 -> ... -> 5 and
// the common part of ChangeCamera. Each manager applies the views its own way.
class CameraRig : public Component {
public:
    Ref<ChaseCamera> carCamera;
    Ref<OrbitCamera> orbitScript;
    Ref<GameObject> mainFixedCamera;
    Ref<FixedCameraSystem> fixedCamScript;
    Ref<VelkCockpit_Camera> cockpitCamera;
    Ref<VelkWheel_Camera> wheelCamera;
    float dist = 10.f;
    float height = 5.f;
    int cameraChangeCount = 0;
    Ref<GameObject> target;
    float newDist = 0.f, newHeight = 0.f;
    float lastDist = 0.f, lastHeight = 0.f;

    void ChangeCamera();

    void Awake() override;
    void Update() override;

protected:
    template <class T>
    static void bindCommon(Binder<T>& b);
    template <class T>
    static void bindDistances(Binder<T>& b);

    virtual void applyView(int view) = 0;

    void chase(bool on, float d, float h);
    void orbitOff();
    void detach();
    // The rig becomes a child of `target`, posed relative to it as the marker is to its parent.
    void mountAt(const Component* marker);
    void fixedTracking(bool on);
};

template <class T>
void CameraRig::bindCommon(Binder<T>& b) {
    b.field("carCamera", &CameraRig::carCamera)
        .field("orbitScript", &CameraRig::orbitScript)
        .field("mainFixedCamera", &CameraRig::mainFixedCamera)
        .field("fixedCamScript", &CameraRig::fixedCamScript)
        .field("cockpitCamera", &CameraRig::cockpitCamera)
        .field("wheelCamera", &CameraRig::wheelCamera)
        .field("dist", &CameraRig::dist)
        .field("height", &CameraRig::height)
        .field("cameraChangeCount", &CameraRig::cameraChangeCount)
        .field("target", &CameraRig::target);
    b.op("ChangeCamera", &CameraRig::ChangeCamera);
}

template <class T>
void CameraRig::bindDistances(Binder<T>& b) {
    b.field("newDist", &CameraRig::newDist)
        .field("newHeight", &CameraRig::newHeight)
        .field("lastDist", &CameraRig::lastDist)
        .field("lastHeight", &CameraRig::lastHeight);
}

} // namespace cl
