#pragma once
#include <glm/glm.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cl {

class Engine;

// The screen the UI is laid out on, in reference pixels. The layout is authored for 1280x720;
// the screen keeps that scale and takes the window's shape by growing along its long side, so
// a root canvas always covers the whole window: a 20:9 phone is 1600x720, a portrait 9:16 one
// 1280x2276. The safe area is the part of it clear of notches, rounded corners and system
// bars, where a SafeArea object lays its children out. The front end sets both every frame;
// without it (headless) the screen is 1280x720 and all of it is safe.
class UiScreen {
public:
    glm::vec2 size{Canvas::referenceSize()};
    Rect safeArea{0.f, 0.f, Canvas::referenceSize().x, Canvas::referenceSize().y};

    // The engine's instance, installed on first use.
    static UiScreen& of(Engine& e);
    static glm::vec2 sizeOf(const Engine& e);
    static Rect safeAreaOf(const Engine& e);

    // A screen of `size` with the safe area inset by (left, top, right, bottom), each clamped
    // so the safe area never turns inside out.
    void set(glm::vec2 size, glm::vec4 insets = glm::vec4(0.f));
};

// Marks an object whose rect is the screen's safe area, whatever its parent's: a HUD group
// under a full-screen canvas keeps its corner buttons clear of a notch while backgrounds still
// reach the screen's edges.
class SafeArea : public Component {
public:
    static void bind(Binder<SafeArea>&) {}
};

} // namespace cl
