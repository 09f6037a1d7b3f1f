/*
 * Counts a cube tagged green or blue in the engine-wide ArenaCounts when a collider tagged Player
 * enters it, then destroys the cube so it cannot count again.
 */
#include "objectives/Level5_Rounds.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "props/Arena_CubeControls.h"

namespace cl {

void Level5_Rounds::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    ArenaCounts& counts = ArenaCounts::of(engine());
    if (gameObject().compareTag("green"))
        ++counts.green_count;
    else if (gameObject().compareTag("blue"))
        ++counts.blue_count;
    else
        return;
    engine().destroy(gameObject());
}

} // namespace cl
