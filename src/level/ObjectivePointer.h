#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

class GameControllerScript;
class Image;
class Text;

// Points the way to the level's objective: of the authored `targets` that are active, the
// nearest to the player's vehicle; the arrow turns to where it lies from the vehicle's heading
// (straight up = dead ahead) and the text shows how far it is ("120 m"). With no active target
// (or no vehicle) the pointer's panel hides.
class ObjectivePointer : public Component {
public:
    Ref<GameControllerScript> _gameController;  // found by type at start when not authored
    std::vector<Ref<GameObject>> targets;
    Ref<GameObject> panel;
    Ref<Image> arrow;
    // Which way the arrow's picture points, degrees clockwise from straight up.
    float arrowPictureFacing = 0.f;
    Ref<Text> distanceText;

    static void bind(Binder<ObjectivePointer>& b);

    void Start() override;
    void Update() override;
};

} // namespace cl
