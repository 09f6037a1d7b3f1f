/*
 * Polls the stop's remove_pointers_activate flag every frame and switches the arrows off while it
 * is set; a stop or arrow object that is gone is skipped.
 */
#include "objectives/remove_arrowpointers.h"

#include "objectives/subObjective.h"

namespace cl {

void remove_arrowpointers::bind(Binder<remove_arrowpointers>& b) {
    b.field("arrows", &remove_arrowpointers::arrows).field("aro", &remove_arrowpointers::aro);
}

void remove_arrowpointers::Update() {
    const subObjective* stop = aro.get();
    if (stop && stop->remove_pointers_activate)
        if (GameObject* a = arrows.get()) a->SetActive(false);
}

} // namespace cl
