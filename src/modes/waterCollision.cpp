#include "modes/waterCollision.h"

#include "level/GameControllerScript.h"
#include "platform/physics/Collider.h"

namespace cl {

void waterCollision::bind(Binder<waterCollision>& b) {
    b.field("gameManagerScript", &waterCollision::gameManagerScript);
}

void waterCollision::Start() {
    // Authored in every level; a level that forgot it still ends in the water.
    if (!gameManagerScript) {
        gameManagerScript = engine().FindObjectOfType<GameControllerScript>();
        engine().log().line("waterCollision on " + gameObject().name() +
                            ": gameManagerScript is not set; using the level's controller");
    }
}

void waterCollision::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    engine().log().line("collision with water");
    if (gameManagerScript) gameManagerScript->gameOver();
}

} // namespace cl
