#include "props/wheelMove.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace cl {

void wheelMove::bind(Binder<wheelMove>& b) { b.field("Wheels", &wheelMove::Wheels).field("WheelSpeed", &wheelMove::WheelSpeed); }

void wheelMove::Update() {
    // Physics time since the start: whole fixed steps of scaled time.
    const double t = double(engine().time().timeUs / Time::kFixedStepUs) * double(Time::fixedDeltaTime());
    for (size_t i = 0; i < Wheels.size() && i < 4; ++i)
        if (GameObject* w = Wheels[i].get()) w->transform().setLocalRotation(quatFromEulerDegrees({float(t * WheelSpeed), 0.f, 0.f}));
}

} // namespace cl
