/*
 * Routes each pointer from press to release to the widget it started on. pointerDown picks a
 * target from the open drop-down or the hit test and records its handlers under the pointer's id;
 * pointerMove and pointerUp replay to that record, whatever lies under the pointer by then. click
 * and chooseOption check their preconditions and then drive the same down and up calls with the
 * script id. Handlers may call back in here, so the pointer map is brought up to date before they
 * run.
 */
#include "platform/ui/UiInput.h"

#include <functional>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"

namespace cl {

namespace {

// Leaves out disabled components, so one disabled before a press gets none of that press; the list
// is taken at the press and not rebuilt during it.
std::vector<Ref<Component>> handlersOf(const GameObject& o) {
    std::vector<Ref<Component>> out;
    for (const auto& c : o.components())
        if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) out.emplace_back(c.get());
    return out;
}

bool isHitTarget(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->raycastTarget) return true;
        if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->raycastTarget) return true;
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
    }
    return false;
}

void dispatch(const std::vector<Ref<Component>>& handlers, const std::function<void(PointerHandler&)>& fn) {
    // A handler's event may remove objects or load a scene: each is looked up afresh.
    for (const auto& r : handlers)
        if (Component* c = r.get())
            if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
}

std::string quoted(const GameObject& o) { return "'" + o.name() + "'"; }

} // namespace

UiInput& UiInput::of(Engine& e) {
    if (auto* s = e.service<UiInput>()) return *s;
    return e.install(std::make_unique<UiInput>(e));
}

GameObject* UiInput::hitTest(glm::vec2 pos) const {
    // The list runs from back to front, so walking it in reverse finds the topmost object first.
    const std::vector<UiNode> list = Canvas::drawList(engine_);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->rect.contains(pos) && isHitTarget(*it->object)) return it->object;
    return nullptr;
}

GameObject* UiInput::handlerObject(GameObject& o) {
    for (GameObject* g = &o; g; g = g->parent())
        if (!handlersOf(*g).empty()) return g;
    return nullptr;
}

GameObject* UiInput::handlerAt(glm::vec2 pos) const {
    GameObject* hit = hitTest(pos);
    return hit ? handlerObject(*hit) : nullptr;
}

Dropdown* UiInput::openDropdown() const {
    // The cast relies on open_ being assigned only in dropdownShown, which takes a Dropdown. A
    // list that is hidden, inactive or on an undrawn canvas counts as closed here even while open_
    // still refers to it.
    auto* d = static_cast<Dropdown*>(open_.get());
    if (!d || !d->isShown() || !d->isActiveAndEnabled()) return nullptr;
    const Canvas* root = Canvas::rootOf(d->gameObject());
    return root && root->draws() ? d : nullptr;
}

void UiInput::dropdownShown(Dropdown& d) {
    auto* prev = static_cast<Dropdown*>(open_.get());
    // Switched before the old list is hidden: when that Hide reports to dropdownHidden, open_
    // already names the new list and is left alone.
    open_ = static_cast<Component*>(&d);
    if (prev && prev != &d) prev->Hide();
}

void UiInput::dropdownHidden(Dropdown& d) {
    if (open_.get() == static_cast<Component*>(&d)) open_.reset();
}

bool UiInput::overTarget(const Pointer& p, glm::vec2 pos) const {
    GameObject* t = p.target.get();
    // An inactive or removed target is never under the pointer, so the release reaches the
    // handlers as being off the widget.
    if (!t || !t->activeInHierarchy()) return false;
    // The list can extend beyond its widget's rect, so while it is open its own area decides. Once
    // it has closed, the ordinary hit test below applies.
    if (p.onDropdownList) {
        Dropdown* d = openDropdown();
        if (d && &d->gameObject() == t) return d->containsPointer(pos);
    }
    return handlerAt(pos) == t;
}

bool UiInput::pointerDown(int id, glm::vec2 pos) {
    if (pointers_.count(id)) cancel(id);
    Pointer p;
    if (Dropdown* d = openDropdown()) {
        if (!d->containsPointer(pos)) {
            // The list's blocker: this press only closes it.
            pointers_[id] = p;
            // The record stored just before has no target and no handlers, so the rest of this
            // press is still reported as taken but reaches nobody.
            d->Hide();
            return true;
        }
        p.target = &d->gameObject();
        p.onDropdownList = true;
    } else {
        GameObject* hit = hitTest(pos);
        // Nothing is recorded, so later moves and the release of this id return false as well.
        if (!hit) return false;
        p.target = handlerObject(*hit);
    }
    if (GameObject* t = p.target.get()) p.handlers = handlersOf(*t);
    // Recorded before the handlers run, so isDown is already true inside them. They are called
    // from the local copy, which stays valid if one of them cancels this pointer.
    pointers_[id] = p;
    const PointerEvent e{id, pos, true};
    dispatch(p.handlers, [&](PointerHandler& h) { h.OnPointerDown(e); });
    return true;
}

bool UiInput::pointerMove(int id, glm::vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return false;
    // A copy, because a handler may call back and erase the map entry while the list is being
    // walked.
    const Pointer p = it->second;
    const PointerEvent e{id, pos, overTarget(p, pos)};
    dispatch(p.handlers, [&](PointerHandler& h) { h.OnPointerMove(e); });
    return true;
}

bool UiInput::pointerUp(int id, glm::vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return false;
    const Pointer p = it->second;
    // Erased before the handlers run, so a handler that starts a new press with this id gets a
    // fresh record that is not removed afterwards.
    pointers_.erase(it);
    const PointerEvent e{id, pos, overTarget(p, pos)};
    dispatch(p.handlers, [&](PointerHandler& h) { h.OnPointerUp(e); });
    return true;
}

void UiInput::cancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    const Pointer p = it->second;
    pointers_.erase(it);
    dispatch(p.handlers, [&](PointerHandler& h) { h.OnPointerCancel(id); });
}

void UiInput::cancelAll() {
    // The ids are collected first because cancel erases from the map being walked.
    std::vector<int> ids;
    for (const auto& [id, p] : pointers_) ids.push_back(id);
    for (int id : ids) cancel(id);
}

bool UiInput::click(GameObject& o, std::string& why) {
    if (!o.activeInHierarchy()) {
        why = quoted(o) + " is not active";
        return false;
    }
    // The handler object may be an ancestor of o, while the press is aimed at the centre of o
    // itself. The checks run from the general to the specific, so why names the first obstacle.
    GameObject* h = handlerObject(o);
    if (!h) {
        why = quoted(o) + " has nothing to click";
        return false;
    }
    const Canvas* root = Canvas::rootOf(o);
    if (!root) {
        why = quoted(o) + " is not on a canvas";
        return false;
    }
    if (!root->draws()) {
        why = quoted(o) + " is on canvas " + quoted(root->gameObject()) + ", which is not shown";
        return false;
    }
    const Rect r = RectTransform::rectOf(o);
    const glm::vec2 c = r.center();
    Dropdown* open = openDropdown();
    // With a list open, a click goes on only if it belongs to that drop-down and its centre lies
    // where the drop-down takes pointers.
    if (open && !(&open->gameObject() == h && open->containsPointer(c))) {
        // What a player's tap does there: the open list closes and nothing else happens.
        pointerDown(kScriptPointer, c);
        pointerUp(kScriptPointer, c);
        why = "the open list of " + quoted(open->gameObject()) + " took the press and closed";
        return false;
    }
    if (!open) {
        GameObject* hit = hitTest(c);
        GameObject* reached = hit ? handlerObject(*hit) : nullptr;
        // Handler objects are compared, not hit objects: a button's caption with raycastTarget off
        // is clickable, since the hit is the button and both lead to it.
        if (reached != h) {
            if (!hit)
                why = quoted(o) + " has nothing at its centre (rect " + std::to_string(int(r.width)) + "x" +
                      std::to_string(int(r.height)) + ")";
            else
                why = quoted(o) + " is covered by " + quoted(*hit);
            return false;
        }
    }
    bool accepts = false;
    // One accepting handler is enough, though the press then goes to every enabled handler on the
    // object.
    for (const auto& ref : handlersOf(*h))
        if (auto* ph = dynamic_cast<PointerHandler*>(ref.get()); ph && ph->acceptsPointer()) accepts = true;
    if (!accepts) {
        why = quoted(*h) + " is not interactable";
        return false;
    }
    pointerDown(kScriptPointer, c);
    pointerUp(kScriptPointer, c);
    return true;
}

bool UiInput::chooseOption(Dropdown& d, int index, std::string& why) {
    if (openDropdown() != &d) {
        why = "drop-down " + quoted(d.gameObject()) + " is not open";
        return false;
    }
    // With three options the valid indexes are 0 to 2; a refusal presses nothing and leaves the
    // list open.
    if (index < 0 || size_t(index) >= d.options.size()) {
        why = "drop-down " + quoted(d.gameObject()) + " has no option " + std::to_string(index) + " (it has " +
              std::to_string(d.options.size()) + ")";
        return false;
    }
    if (!d.interactable) {
        why = quoted(d.gameObject()) + " is not interactable";
        return false;
    }
    // The list is known to be open, so pointerDown tests this point against the drop-down before
    // any widget beneath it.
    const glm::vec2 c = d.optionRect(index).center();
    pointerDown(kScriptPointer, c);
    pointerUp(kScriptPointer, c);
    return true;
}

} // namespace cl
