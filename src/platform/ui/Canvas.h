#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace cl {

class Engine;
class GameObject;

// One object of a drawn UI tree with its rect, as the front end draws it and touches find it.
// The pointer is good until the scene next changes.
struct UiNode {
    GameObject* object = nullptr;
    Rect rect;
};

// The root of a UI tree. A canvas draws while its object is active in the hierarchy and the
// component is enabled. Canvases draw in ascending sortingOrder (ties: scene and creation order);
// inside one, parents before children and earlier siblings before later ones, so later siblings
// cover earlier ones. Touches find the topmost thing in that same order.
//
// A Canvas below another Canvas is laid out like any widget and draws as part of its root's
// tree; its own sortingOrder is ignored.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    static void bind(Binder<Canvas>& b);

    // The size the UI is authored for; a root canvas spans the screen (UiScreen), which is this
    // grown along the window's long side.
    static constexpr glm::vec2 referenceSize() { return {1280.f, 720.f}; }

    bool isRoot() const;
    // The topmost Canvas at or above an object, or null.
    static Canvas* rootOf(const GameObject& o);
    bool draws() const { return isActiveAndEnabled() && isRoot(); }

    // Root canvases that draw, back to front.
    static std::vector<Canvas*> drawnCanvases(const Engine& e);
    // Every active object of the drawn trees, back to front, with its rect.
    static std::vector<UiNode> drawList(const Engine& e);
    // This canvas's active tree, back to front (appended to out).
    void collect(std::vector<UiNode>& out) const;
};

} // namespace cl
