#pragma once
#include "presentation/CameraRig.h"

namespace cl {

class Camera;

// The camera manager of the level's rig: six views of the vehicle on the camera key, the chase
// camera at three distances (0 to 2), the cockpit with the vehicle's reverse camera on (3), beside
// a wheel (4) and the scene's fixed cameras (5). Distances come from the vehicle itself.
class VelkCamManager : public CameraRig {
public:
    bool activateDashboard = false;
    Ref<Camera> reverseCamera;
    Ref<GameObject> player;

    static void bind(Binder<VelkCamManager>& b);

    void findPlayer();
    void cameraPosition();

    void Start() override;

protected:
    void applyView(int view) override;

private:
    void reverse(bool on);
    void lens60();
};

} // namespace cl
