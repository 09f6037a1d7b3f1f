/*
 * Switches a crowd on or off each frame by its marker's straight-line distance, height included,
 * to the vehicle looked up once at start.
 */
#include "props/PeopleActive.h"

#include "platform/core/Engine.h"

namespace cl {

void PeopleActive::bind(Binder<PeopleActive>& b) {
    b.field("gangster", &PeopleActive::gangster)
        .field("distanceFromGangster", &PeopleActive::distanceFromGangster)
        .field("people", &PeopleActive::people);
}

void PeopleActive::Start() { gangster = engine().FindWithTag("Player"); }

void PeopleActive::Update() {
    const GameObject* g = gangster.get();
    GameObject* crowd = people.get();
    // With no vehicle or no crowd, nothing is switched.
    if (!g || !crowd) return;
    crowd->SetActive(glm::length(transform().position() - g->transform().position()) < distanceFromGangster);
}

} // namespace cl
