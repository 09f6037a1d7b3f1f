#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// The mark an object leaves on the minimap: an icon (a picture below content/pictures, or a
// plain dot of `color`) drawn where the object is, while the object is active and the mark is
// shown. Objectives hide their mark once they are done.
class MinimapMarker : public Component {
public:
    std::string picture;
    glm::vec4 color{1.f, 0.85f, 0.2f, 1.f};
    float size = 24.f;  // pixels across on the minimap
    bool shown = true;

    static void bind(Binder<MinimapMarker>& b);

    void Hide() { shown = false; }
    void Show() { shown = true; }
    bool visible() const { return shown && isActiveAndEnabled(); }
};

} // namespace cl
