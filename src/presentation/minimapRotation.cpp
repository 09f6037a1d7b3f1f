#include "presentation/minimapRotation.h"

#include "platform/core/Engine.h"

namespace cl {

void minimapRotation::bind(Binder<minimapRotation>& b) {
    b.field("targetTransform", &minimapRotation::targetTransform).field("playerTransform", &minimapRotation::playerTransform);
    b.op("player", &minimapRotation::player).op("followPlayerMini", &minimapRotation::followPlayerMini);
}

// A level may name where the coach will stand, so the minimap shows that spot through the intro
// instead of wherever the camera was authored; the player is looked for 10 s in as before.
void minimapRotation::Start() {
    place();
    Invoke("player", 10.f);
}

void minimapRotation::player() {
    playerTransform = engine().FindWithTag("Player");
    engine().log().line(playerTransform ? playerTransform->name() + " (Transform)" : std::string("null"));
    followPlayerMini(playerTransform.get());
}

void minimapRotation::followPlayerMini(GameObject* t) {
    if (!t) {
        place();
        return;
    }
    targetTransform = t;
    place();
    if (!IsInvoking("followPlayerMini")) InvokeRepeating("followPlayerMini", 0.f, 0.2f);
}

void minimapRotation::place() {
    Transform& me = transform();
    if (GameObject* p = playerTransform.get()) {
        const glm::vec3 at = p->transform().position();
        me.setPosition({at.x, me.position().y, at.z});
    }
    if (GameObject* t = targetTransform.get()) {
        const glm::vec3 own = me.eulerAngles();
        me.setEulerAngles({own.x, t->transform().eulerAngles().y, own.z});
    }
}

} // namespace cl
