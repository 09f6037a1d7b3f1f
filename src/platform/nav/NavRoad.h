#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A drivable piece of road for the navigation graph: a straight lane centre `length` metres
// long along the object's forward axis, centred on the object. Pieces whose ends meet (within
// the graph's join distance) are joined, so junctions are simply pieces that share an end
// point. Traffic may use a piece both ways unless `oneWay` is set (then only forwards).
class NavRoad : public Component {
public:
    float length = 20.f;
    bool oneWay = false;

    static void bind(Binder<NavRoad>& b);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace cl
