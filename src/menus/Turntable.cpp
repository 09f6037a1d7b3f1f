/*
 * Turns the object a little each frame, scaled by frame time: 24 degrees per second gives 0.4
 * degrees in a 1/60 s frame.
 */
#include "menus/Turntable.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace cl {

void Turntable::bind(Binder<Turntable>& b) { b.field("degreesPerSecond", &Turntable::degreesPerSecond); }

void Turntable::Update() {
    Transform& t = transform();
    t.setLocalRotation(t.localRotation() * yawDegrees(degreesPerSecond * engine().time().deltaTime));
}

} // namespace cl
