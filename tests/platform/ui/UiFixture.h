#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"

namespace cl::test {

// A quiet engine with the widget types, and helpers to build small UI trees in code.
class UiFixture : public ::testing::Test {
public:  // the case tables reach in through lambdas
    void SetUp() override {
        e.log().setEcho(false);
        registerUiTypes(e.types());
    }

    GameObject& canvas(const std::string& name, int sortingOrder = 0) {
        GameObject& o = e.createObject(name);
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A child placed at (x, y) of its parent's top-left corner, w by h pixels.
    GameObject& widget(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& o = e.createObject(name, nullptr, &parent);
        RectTransform::on(o).setStretch({0.f, 0.f}, {0.f, 0.f}, {x, y}, {x + w, y + h});
        return o;
    }
    UiInput& ui() { return UiInput::of(e); }
    // A tap: down and up at one point.
    void tap(glm::vec2 p, int id = 1) {
        ui().pointerDown(id, p);
        ui().pointerUp(id, p);
    }

    Engine e;
};

// Collects every raise of an event with its argument.
template <class T>
struct Raised {
    std::vector<T> values;
    int wrongKind = 0;  // raises whose argument was not a T
    void listen(Event& ev) {
        ev.AddListener([this](const Arg& a) {
            if (const T* v = std::get_if<T>(&a))
                values.push_back(*v);
            else
                ++wrongKind;
        });
    }
};

} // namespace cl::test
