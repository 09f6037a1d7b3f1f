#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A widget's way to open a scene of the plan: bind a button's click to Load or LoadIndex.
class SceneLink : public Component {
public:
    int sceneIndex = 0;

    static void bind(Binder<SceneLink>& b);
    void Load();
    void LoadIndex(int index);
};

void registerSceneTypes(TypeRegistry& t);

} // namespace cl
