#pragma once
#include <glm/glm.hpp>

#include "objectives/HoldBay.h"

namespace cl {

class Cutscene;
class subObjectiveAnimationActivate;

// An intermediate stop (an airport drop-off) held 6 s by the player's vehicle. Completing it
// plays the stop's cutscene with its camera and the vehicle's door animation, puts the vehicle
// on a fixed pose, hides the driving controls for `velkCanvasDeactivateTime` seconds, moves the
// minimap mark from the stop to the final destination, and reveals the final destination when
// the controls come back. The stop removes itself 10 s after completing, or once the controls
// are back if that takes longer, so a long pause can never leave the player without controls.
class subObjective : public HoldBay {
public:
    Ref<Cutscene> Airport;
    Ref<GameObject> animationCamera;
    Ref<GameObject> minimap_projection;
    Ref<GameObject> subObjective_minimap_projection;
    Ref<GameObject> final_distination;
    Ref<GameObject> busDoorAnimationLeft;
    Ref<GameObject> velkCanvas;
    int velkCanvasDeactivateTime = 5;
    glm::vec3 busPosition{0.f};
    glm::vec3 busRotation{0.f};
    Ref<subObjectiveAnimationActivate> script;

    // Run time.
    bool remove_pointers_activate = false;
    Ref<GameObject> busRoot;
    Ref<GameObject> minimap;
    Ref<GameObject> doorOne;
    bool velkCanvasDeactivate = false;
    float velkCanvasDeactivateTimer = 0.f;

    static void bind(Binder<subObjective>& b);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void getDoors(GameObject* firstDoor);
    void RemoveStop();

protected:
    float holdSeconds() const override { return 6.f; }
    void completed() override;

private:
    bool completedOnce_ = false;  // completed, and the vehicle has not left since
};

} // namespace cl
