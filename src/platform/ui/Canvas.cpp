/*
 * Flattens the active UI trees into one back-to-front list of objects and rects. drawList takes
 * the sorted root canvases and has each append its tree through collect, which hands each object's
 * rect down to its children through visit. Rects are worked out afresh on every call, so no layout
 * is cached here.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UiScreen.h"

namespace cl {

void Canvas::bind(Binder<Canvas>& b) { b.field("sortingOrder", &Canvas::sortingOrder); }

bool Canvas::isRoot() const {
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootOf(const GameObject& o) {
    Canvas* top = nullptr;
    // Keeps climbing after a match, so the highest Canvas overwrites any nested one.
    for (const GameObject* g = &o; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) top = c;
    return top;
}

std::vector<Canvas*> Canvas::drawnCanvases(const Engine& e) {
    std::vector<Canvas*> out;
    for (Canvas* c : e.FindObjectsOfType<Canvas>())
        if (c->draws()) out.push_back(c);
    // Stable: equal orders keep scene and creation order, never memory order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
void visit(GameObject& o, const Rect& parent, std::vector<UiNode>& out) {
    // activeSelf is enough: collect has checked the root's hierarchy, and an inactive parent ends
    // the walk before its children.
    if (!o.activeSelf()) return;
    const Rect r = RectTransform::placeIn(o, parent);
    out.push_back({&o, r});
    for (GameObject* c : o.children()) visit(*c, r, out);
}
} // namespace

void Canvas::collect(std::vector<UiNode>& out) const {
    if (!gameObject().activeInHierarchy()) return;
    const glm::vec2 screen = UiScreen::sizeOf(engine());
    const Rect full{0.f, 0.f, screen.x, screen.y};
    // The root takes the whole screen; a RectTransform on it is not consulted.
    out.push_back({&gameObject(), full});
    for (GameObject* c : gameObject().children()) visit(*c, full, out);
}

std::vector<UiNode> Canvas::drawList(const Engine& e) {
    std::vector<UiNode> out;
    for (const Canvas* c : drawnCanvases(e)) c->collect(out);
    return out;
}

} // namespace cl
