#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/InputControl.h"

using namespace cl;
using cl::test::UiFixture;

namespace {
class UiInputControl : public UiFixture {
public:  // the case tables reach in through lambdas
    void SetUp() override {
        UiFixture::SetUp();
        root = &canvas("Controls");
        gasObj = &control("Accelerator", 1100, 500);
        brakeObj = &control("Brake", 950, 500);
        gas = gasObj->GetComponent<InputControl>();
        brake = brakeObj->GetComponent<InputControl>();
    }
    GameObject& control(const std::string& name, float x, float y) {
        GameObject& o = widget(*root, name, x, y, 120, 160);
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        o.AddComponent<InputControl>();
        return o;
    }
    const glm::vec2 onGas{1150, 580};
    const glm::vec2 onBrake{1000, 580};
    GameObject* root = nullptr;
    GameObject *gasObj = nullptr, *brakeObj = nullptr;
    InputControl *gas = nullptr, *brake = nullptr;
};
} // namespace

TEST_F(UiInputControl, PressedWhileAPointerHoldsItAndOverIt) {
    EXPECT_FALSE(gas->pressed());
    ui().pointerDown(1, onGas);
    EXPECT_TRUE(gas->pressed());
    EXPECT_EQ(gas->value(), 1.f);
    e.frames(3, 16667);
    EXPECT_TRUE(gas->pressed());
    ui().pointerMove(1, onGas + glm::vec2(10, 10));
    EXPECT_TRUE(gas->pressed());
    ui().pointerUp(1, onGas);
    EXPECT_FALSE(gas->pressed());
    EXPECT_EQ(gas->value(), 0.f);

    // Sliding off ends the hold; sliding back on does not start a new one.
    ui().pointerDown(1, onGas);
    ui().pointerMove(1, onBrake);
    EXPECT_FALSE(gas->pressed());
    EXPECT_FALSE(brake->pressed());
    ui().pointerMove(1, onGas);
    EXPECT_FALSE(gas->pressed());
    ui().pointerUp(1, onGas);
}

TEST_F(UiInputControl, TwoFingersHoldTwoControlsAtOnce) {
    ui().pointerDown(10, onGas);
    ui().pointerDown(11, onBrake);
    EXPECT_TRUE(gas->pressed());
    EXPECT_TRUE(brake->pressed());
    ui().pointerUp(11, onBrake);
    EXPECT_TRUE(gas->pressed());
    EXPECT_FALSE(brake->pressed());
    // Two fingers on one control: it stays held until both are lifted.
    ui().pointerDown(12, onGas);
    ui().pointerUp(10, onGas);
    EXPECT_TRUE(gas->pressed());
    ui().pointerUp(12, onGas);
    EXPECT_FALSE(gas->pressed());
}

TEST_F(UiInputControl, DisabledControlOrNonInteractableButtonReportsNoPress) {
    struct Case {
        const char* name;
        void (*takeAway)(UiInputControl&);
        void (*giveBack)(UiInputControl&);
    };
    const Case cases[] = {
        {"control disabled", [](UiInputControl& t) { t.brake->setEnabled(false); },
         [](UiInputControl& t) { t.brake->setEnabled(true); }},
        {"button not interactable", [](UiInputControl& t) { t.brakeObj->GetComponent<Button>()->interactable = false; },
         [](UiInputControl& t) { t.brakeObj->GetComponent<Button>()->interactable = true; }},
        {"object hidden", [](UiInputControl& t) { t.brakeObj->SetActive(false); },
         [](UiInputControl& t) { t.brakeObj->SetActive(true); }},
    };
    for (const auto& c : cases) {
        // Taken away while held: the press is gone at once.
        ui().pointerDown(1, onBrake);
        ASSERT_TRUE(brake->pressed()) << c.name;
        c.takeAway(*this);
        EXPECT_FALSE(brake->pressed()) << c.name;
        // A new touch, and the runner's hold, are refused while it is taken away.
        ui().pointerDown(2, onBrake);
        EXPECT_FALSE(brake->pressed()) << c.name;
        std::string why;
        EXPECT_FALSE(brake->press(why)) << c.name;
        EXPECT_NE(why.find("'Brake'"), std::string::npos) << why;
        EXPECT_FALSE(brake->pressed()) << c.name;
        // Given back while both fingers are still down: it does not come back pressed by itself,
        // where it is the component or object that was switched off.
        c.giveBack(*this);
        if (std::string(c.name) != "button not interactable") {
            EXPECT_FALSE(brake->pressed()) << c.name;
        }
        ui().pointerUp(1, onBrake);
        ui().pointerUp(2, onBrake);
        EXPECT_FALSE(brake->pressed()) << c.name;
        // And works normally again.
        ui().pointerDown(3, onBrake);
        EXPECT_TRUE(brake->pressed()) << c.name;
        ui().pointerUp(3, onBrake);
    }
    // The accelerator beside it never noticed.
    ui().pointerDown(4, onGas);
    EXPECT_TRUE(gas->pressed());
}

TEST_F(UiInputControl, ClearPressedHoldsOffUntilANewPress) {
    ui().pointerDown(1, onGas);
    ASSERT_TRUE(brake->press());
    gas->clearPressed();
    brake->clearPressed();
    EXPECT_FALSE(gas->pressed());
    EXPECT_FALSE(brake->pressed());
    ui().pointerMove(1, onGas + glm::vec2(5, 0));
    e.frame(16667);
    EXPECT_FALSE(gas->pressed());
    ui().pointerUp(1, onGas);
    ui().pointerDown(1, onGas);
    EXPECT_TRUE(gas->pressed());
}

TEST_F(UiInputControl, RunnerHoldFollowsTheSameRulesAndReleases) {
    EXPECT_TRUE(gas->press());
    EXPECT_TRUE(gas->pressed());
    // A finger on it meanwhile and its release leave the runner's hold alone.
    ui().pointerDown(1, onGas);
    ui().pointerUp(1, onGas);
    EXPECT_TRUE(gas->pressed());
    gas->release();
    EXPECT_FALSE(gas->pressed());
    // Through its bound operations too (the runner may call them by name).
    std::string err;
    ASSERT_TRUE(e.callOperation(*gas, "press", Arg{}, &err)) << err;
    EXPECT_TRUE(gas->pressed());
    e.applicationPause(true);  // the game went to the background: nothing stays held
    EXPECT_FALSE(gas->pressed());
}
