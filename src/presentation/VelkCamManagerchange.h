#pragma once
#include "presentation/CameraRig.h"

namespace cl {

// The camera manager of rigs with a dashboard overlay: the same six views as VelkCamManager,
// with `dashboardUI` shown in the cockpit view (3) in place of a reverse camera. Its `target` is
// authored in the scene.
class VelkCamManagerchange : public CameraRig {
public:
    Ref<GameObject> dashboardUI;

    static void bind(Binder<VelkCamManagerchange>& b);

protected:
    void applyView(int view) override;

private:
    void dashboard(bool on);
    void fov60();
};

} // namespace cl
