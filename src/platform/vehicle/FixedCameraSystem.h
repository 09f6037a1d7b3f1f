#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace cl {

// Fixed cameras along the road. While `tracking` is set, the camera point nearest the followed
// `player` shows it: that point's Camera is enabled and turned at the player each frame, the
// others are disabled (give the points a depth above the rig's camera, so the shown one is the
// view). While `tracking` is clear every point's Camera is off and the rig's camera stays in use.
// The points are `cameras`, or the object's children when none are listed.
class FixedCameraSystem : public Component {
public:
    Ref<GameObject> player;
    bool tracking = false;
    std::vector<Ref<GameObject>> cameras;

    static void bind(Binder<FixedCameraSystem>& b);

    void SetPlayer(Transform* t) { player = t ? &t->gameObject() : nullptr; }
    // The point showing the player; null while not tracking.
    GameObject* current() const { return current_.get(); }

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<GameObject*> points() const;
    Ref<GameObject> current_;
};

} // namespace cl
