#include "props/textDeactivate.h"

#include "platform/core/Engine.h"
#include "props/Arena_CubeControls.h"

namespace cl {

void textDeactivate::bind(Binder<textDeactivate>& b) {
    b.field("flags", &textDeactivate::flags).field("cube1", &textDeactivate::cube1).field("cube2", &textDeactivate::cube2);
}

void textDeactivate::Update() {
    const Arena_CubeControls* gate = flags.get();
    if (!gate || !gate->textDeactivate) return;
    if (GameObject* c = cube1.get()) c->SetActive(true);
    if (GameObject* c = cube2.get()) c->SetActive(true);
    // The first request counts: the object goes 5 s after the gate opened.
    if (!leaving_) engine().destroy(gameObject(), 5.f);
    leaving_ = true;
}

} // namespace cl
