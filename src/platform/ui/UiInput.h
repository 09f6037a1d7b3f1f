#pragma once
#include <climits>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"

namespace cl {

class Component;
class Dropdown;
class Engine;
class GameObject;

// Pointer input for the UI, shared by the front end (mouse, fingers) and the headless runner
// (click OBJECT). Positions are reference-canvas pixels (1280x720, origin top-left, y down).
//
// Events are handled at the moment of the call, on the main thread: a button's onClick has run
// when pointerUp returns. The front end delivers the window's events before Engine::frame, so
// the frame's Update already sees their effects.
//
// A press goes to the topmost hit object under the point: objects of drawn canvases in draw
// order (Canvas), an object being hit when its rect holds the point and it carries an enabled
// Image or Text with raycastTarget, or an enabled pointer handler (Button, Toggle, Dropdown,
// Slider, InputControl). From there it goes up to the nearest object with enabled handlers, and
// all of that object's handlers follow the pointer until it is released. A hit object with no
// handler above it (a panel's backdrop) swallows the press. An open drop-down's list lies over
// everything; a press outside an open drop-down closes it and does nothing else.
//
// Pointers are independent (multi-touch): each id presses, moves and releases on its own.
class UiInput {
public:
    // The pointer id of scripted clicks; the front end never uses it.
    static constexpr int kScriptPointer = INT_MIN;

    explicit UiInput(Engine& e) : engine_(e) {}
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    // The engine's instance, installed on first use.
    static UiInput& of(Engine& e);

    // Each returns whether the UI took the pointer (a widget or a covering panel), so the front
    // end knows the touch is not meant for the world behind. A down for an id that is already
    // down first cancels the old press (its up was lost).
    bool pointerDown(int pointerId, glm::vec2 pos);
    bool pointerMove(int pointerId, glm::vec2 pos);
    bool pointerUp(int pointerId, glm::vec2 pos);
    // Drops every pointer without clicking (the window lost focus).
    void cancelAll();
    bool isDown(int pointerId) const { return pointers_.count(pointerId) != 0; }

    // A press and release at the centre of the object's rect through the same hit test. False,
    // with the reason, when it could not click: inactive, covered, nothing to click, or not
    // interactable (then nothing is pressed at all).
    bool click(GameObject& o, std::string& why);
    // Chooses a row of an open drop-down's list the same way (press and release on the row).
    bool chooseOption(Dropdown& d, int index, std::string& why);

    // The topmost hit object under a point, or null.
    GameObject* hitTest(glm::vec2 pos) const;
    // The object whose handlers a press at this point goes to, or null.
    GameObject* handlerAt(glm::vec2 pos) const;
    // The nearest object from o upwards that has enabled pointer handlers, or null.
    static GameObject* handlerObject(GameObject& o);

    Dropdown* openDropdown() const;
    // Kept by Dropdown::Show/Hide: one list is open at a time.
    void dropdownShown(Dropdown& d);
    void dropdownHidden(Dropdown& d);

private:
    struct Pointer {
        Ref<GameObject> target;  // null: swallowed
        std::vector<Ref<Component>> handlers;
        bool onDropdownList = false;
    };
    bool overTarget(const Pointer& p, glm::vec2 pos) const;
    void cancel(int pointerId);

    Engine& engine_;
    std::map<int, Pointer> pointers_;  // by id: a stable order
    Ref<Component> open_;              // the open Dropdown
};

} // namespace cl
