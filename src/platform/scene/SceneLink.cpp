/*
 * Lets scene content open other scenes. Both methods hand a build index to the engine's scene
 * manager, which queues the load for the next frame.
 */
#include "platform/scene/SceneLink.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace cl {

void SceneLink::bind(Binder<SceneLink>& b) {
    b.field("sceneIndex", &SceneLink::sceneIndex);
    b.op("Load", &SceneLink::Load).op("LoadIndex", &SceneLink::LoadIndex);
}

void SceneLink::Load() { engine().scenes().LoadScene(sceneIndex); }
void SceneLink::LoadIndex(int index) { engine().scenes().LoadScene(index); }

void registerSceneTypes(TypeRegistry& t) { t.add<SceneLink>("SceneLink"); }

} // namespace cl
