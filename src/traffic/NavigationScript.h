#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

class NavAgent;

// A traffic car that tours its checkpoints with the navigation agent on its object, and stops
// while the player's vehicle is within 25 m along its sensing ray (the left of `raycastPoint`,
// so the point is turned to look where the car goes).
class NavigationScript : public Component {
public:
    std::vector<Ref<GameObject>> checkPoints;
    Ref<GameObject> raycastPoint;
    int speed = 8;
    int cpCounter = 0;
    Ref<NavAgent> agent;

    static constexpr float kSensingRange = 25.f;
    static constexpr float kArrivedWithin = 10.f;

    static void bind(Binder<NavigationScript>& b);

    void Start() override;
    void checkNextPoint();
    void lookForObstacles();

private:
    void headFor(int index);
};

} // namespace cl
