/*
 * Toggles one lamp on a half-second timer, with `light` remembering what the lamp was last told.
 */
#include "traffic/lightChange.h"

#include "platform/core/Engine.h"

namespace cl {

void lightChange::bind(Binder<lightChange>& b) {
    b.field("light1", &lightChange::light1).field("light", &lightChange::light);
    b.op("ChangingLights", &lightChange::ChangingLights);
}

void lightChange::Start() {
    light = true;
    if (light1) light1->SetActive(true);
    InvokeRepeating("ChangingLights", 0.5f, 0.5f);
}

void lightChange::ChangingLights() {
    // Uses the old value of `light`, so this must come before the flip below.
    if (light1) light1->SetActive(!light);
    light = !light;
}

} // namespace cl
