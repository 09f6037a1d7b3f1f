#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Cutscene;

// The closing animation at a destination, started by activating its object: the vehicle is
// placed, the cutscene plays with both doors opening and the characters shown, and the driving
// controls are hidden for `velkCanvasDeactivateTime` seconds.
class destinationAnimation : public Component {
public:
    Ref<GameObject> animationCharaters;
    Ref<GameObject> busPosition;
    Ref<Cutscene> destination_cutscene;
    Ref<GameObject> destinationAnimationCamera;
    Ref<GameObject> busDoorAnimationLeft, busDoorAnimationRight;
    Ref<GameObject> velkCanvas;
    int velkCanvasDeactivateTime = 5;

    // Run time.
    Ref<GameObject> doorOne, doorTwo;
    Ref<GameObject> busRoot;
    bool velkCanvasDeactivate = false;
    float velkCanvasDeactivateTimer = 0.f;

    static void bind(Binder<destinationAnimation>& b);

    void Start() override;
    void Update() override;
    void getDoors(GameObject* firstDoor, GameObject* secondDoor);
};

} // namespace cl
