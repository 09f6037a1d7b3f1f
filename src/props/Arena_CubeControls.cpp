/*
 * Brings out the arena's objects in stages by polling the engine's shared marker counts, which
 * Start sets back to zero.
 */
#include "props/Arena_CubeControls.h"

#include <memory>

#include "platform/core/Engine.h"

namespace cl {

ArenaCounts& ArenaCounts::of(Engine& e) {
    // Made on first use, so callers need no set order.
    if (ArenaCounts* c = e.service<ArenaCounts>()) return *c;
    return e.install(std::make_unique<ArenaCounts>());
}

void Arena_CubeControls::bind(Binder<Arena_CubeControls>& b) {
    b.field("blueCubes", &Arena_CubeControls::blueCubes)
        .field("objective", &Arena_CubeControls::objective)
        .field("textDeactivate", &Arena_CubeControls::textDeactivate);
}

void Arena_CubeControls::Start() {
    textDeactivate = false;
    ArenaCounts& c = ArenaCounts::of(engine());
    c.green_count = 0;
    c.blue_count = 0;
}

void Arena_CubeControls::Update() {
    const ArenaCounts& c = ArenaCounts::of(engine());
    // Green comes first: with 3 green and 4 blue markers nothing is shown yet.
    if (c.green_count < 4) return;
    if (GameObject* b = blueCubes.get()) b->SetActive(true);
    if (c.blue_count >= 4) {
        if (GameObject* o = objective.get()) o->SetActive(true);
        textDeactivate = true;
    }
}

} // namespace cl
