/*
 * Flips one flag on a repeating timer and copies it to the whole list of lamps, so they stay in
 * step; empty entries are skipped.
 */
#include "traffic/blinkidicator.h"

#include "platform/core/Engine.h"

namespace cl {

void blinkidicator::bind(Binder<blinkidicator>& b) {
    b.field("lights", &blinkidicator::lights).field("indi", &blinkidicator::indi);
    b.op("blink", &blinkidicator::blink);
}

void blinkidicator::Start() {
    // The first blink turns this to true, so the flashing begins with the lamps on.
    indi = false;
    InvokeRepeating("blink", 2.f, 0.8f);
}

void blinkidicator::blink() {
    indi = !indi;
    for (const auto& l : lights)
        if (l) l->SetActive(indi);
}

} // namespace cl
