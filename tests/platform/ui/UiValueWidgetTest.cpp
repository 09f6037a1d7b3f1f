#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace cl;
using cl::test::Raised;
using cl::test::UiFixture;

namespace {
class UiValueWidgets : public UiFixture {
public:  // the case tables reach in through lambdas
    void SetUp() override {
        UiFixture::SetUp();
        root = &canvas("Canvas");
    }
    GameObject* root = nullptr;
};
} // namespace

TEST_F(UiValueWidgets, ToggleRaisesItsNewStateOnlyWhenItChanges) {
    Toggle& t = widget(*root, "Sound", 0, 0, 100, 100).AddComponent<Toggle>();
    Raised<bool> raised;
    raised.listen(t.onValueChanged);

    tap({50, 50});
    EXPECT_TRUE(t.isOn);
    tap({50, 50});
    EXPECT_FALSE(t.isOn);
    ui().pointerDown(1, {50, 50});
    ui().pointerUp(1, {500, 500});  // released elsewhere: no flip
    EXPECT_FALSE(t.isOn);

    t.SetIsOn(false);  // no change
    t.SetIsOn(true);
    t.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t.isOn);
    t.interactable = false;
    tap({50, 50});
    EXPECT_FALSE(t.isOn);
    EXPECT_EQ(raised.values, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(raised.wrongKind, 0);
}

TEST_F(UiValueWidgets, DropdownOpensOnClickAndAChosenRowSetsTheValue) {
    GameObject& obj = widget(*root, "Controls", 100, 100, 200, 40);
    Dropdown& d = obj.AddComponent<Dropdown>();
    d.options = {"Buttons", "Steering", "Tilt"};
    Text& caption = widget(obj, "Label", 0, 0, 200, 40).AddComponent<Text>();
    d.captionText = &caption;
    // A button right under the drop-down, where its open list will lie.
    Button& under = widget(*root, "Under", 100, 140, 200, 40).AddComponent<Button>();
    int underClicks = 0;
    under.onClick.AddListener([&](const Arg&) { ++underClicks; });
    Raised<int> raised;
    raised.listen(d.onValueChanged);

    EXPECT_EQ(d.listRect(), (Rect{100, 140, 200, 120}));
    EXPECT_EQ(d.optionRect(2), (Rect{100, 220, 200, 40}));
    tap({150, 120});
    ASSERT_TRUE(d.isShown());
    EXPECT_EQ(ui().openDropdown(), &d);
    tap(d.optionRect(2).center());  // the list lies over the button
    EXPECT_FALSE(d.isShown());
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(caption.text, "Tilt");
    EXPECT_EQ(underClicks, 0);

    // Choosing the option already chosen raises nothing.
    std::string why;
    ASSERT_TRUE(ui().click(obj, why)) << why;
    ASSERT_TRUE(ui().chooseOption(d, 2, why)) << why;
    EXPECT_EQ(d.value, 2);
    // A press outside the open list only closes it: the button there does not click.
    ui().click(obj, why);
    ASSERT_TRUE(d.isShown());
    tap({1000, 600});
    EXPECT_FALSE(d.isShown());
    EXPECT_FALSE(ui().chooseOption(d, 0, why));
    EXPECT_NE(why.find("is not open"), std::string::npos) << why;
    tap({150, 160});
    EXPECT_EQ(underClicks, 1);

    // Hiding the drop-down's object closes its list.
    ui().click(obj, why);
    obj.SetActive(false);
    EXPECT_FALSE(d.isShown());
    EXPECT_EQ(ui().openDropdown(), nullptr);
    EXPECT_EQ(raised.values, std::vector<int>{2});
    EXPECT_EQ(raised.wrongKind, 0);
}

TEST_F(UiValueWidgets, DropdownValueFromCodeRaisesOnlyOnChangeAndIsHeldToItsOptions) {
    GameObject& obj = widget(*root, "Controls", 100, 600, 200, 40);
    Dropdown& d = obj.AddComponent<Dropdown>();
    d.options = {"Buttons", "Steering", "Tilt"};
    Raised<int> raised;
    raised.listen(d.onValueChanged);

    d.SetValue(0);  // no change
    d.SetValue(1);
    d.SetValueWithoutNotify(2);
    d.SetValue(2);  // already 2
    EXPECT_TRUE(raised.values == std::vector<int>{1});
    d.SetValue(7);
    EXPECT_EQ(d.value, 2);
    EXPECT_TRUE(e.log().contains("Dropdown 'Controls': value 7 is outside its options 0..2; using 2"));
    d.SetValue(-1);
    EXPECT_EQ(d.value, 0);
    EXPECT_EQ(raised.values, (std::vector<int>{1, 0}));
    // Near the bottom of the canvas the list opens upwards.
    EXPECT_EQ(d.listRect(), (Rect{100, 480, 200, 120}));
    d.Show();
    std::string why;
    ASSERT_TRUE(ui().chooseOption(d, 1, why)) << why;
    EXPECT_EQ(d.value, 1);
    EXPECT_EQ(raised.values, (std::vector<int>{1, 0, 1}));
}

TEST_F(UiValueWidgets, SliderDragsAndRaisesItsValueOnlyWhenItChanges) {
    Slider& s = widget(*root, "Volume", 100, 100, 400, 20).AddComponent<Slider>();
    Raised<float> raised;
    raised.listen(s.onValueChanged);

    ui().pointerDown(1, {200, 110});          // a quarter along
    ui().pointerMove(1, {200, 300});          // moving off the bar only keeps x
    ui().pointerMove(1, {400, 300});          // three quarters
    ui().pointerMove(1, {900, 110});          // past the end: held to max
    ui().pointerMove(1, {950, 110});          // still max: no raise
    ui().pointerUp(1, {950, 110});
    ui().pointerMove(1, {100, 110});          // released: moves change nothing
    EXPECT_EQ(raised.values, (std::vector<float>{0.25f, 0.75f, 1.f}));

    s.SetValue(1.f);
    s.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(s.value, 0.5f);
    EXPECT_EQ(raised.values.size(), 3u);

    s.minValue = 0.f;
    s.maxValue = 10.f;
    s.wholeNumbers = true;
    s.SetValue(3.4f);
    s.SetValue(3.2f);  // rounds to the same 3
    s.SetValue(42.f);
    EXPECT_EQ(raised.values, (std::vector<float>{0.25f, 0.75f, 1.f, 3.f, 10.f}));
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1.f);

    s.interactable = false;
    tap({100, 110});
    EXPECT_EQ(s.value, 10.f);
    EXPECT_EQ(raised.wrongKind, 0);
}
