/*
 * Presses, drags and releases pointers over a Button and checks when it clicks, when it counts as
 * pressed and which colour it shows. Each test starts from the tree built in SetUp, a canvas
 * holding one "Resume" button whose listener raises a shared counter. Input enters through ui(),
 * the hit test picks the object under the point, and the outcome is read back from the counter or
 * the button. The later tests send scripted clicks down the same route and load a button from
 * scene JSON whose click calls a bound operation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "UiFixture.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace cl;
using cl::test::UiFixture;

namespace {

// What a panel's buttons call: one operation with the action code.
class PanelActions : public Component {
public:
    std::vector<int> actions;
    // The scene file names this operation in its "op" field, so the string here and the one in the
    // JSON have to match.
    static void bind(Binder<PanelActions>& b) { b.op("levelClearMenu", &PanelActions::levelClearMenu); }
    void levelClearMenu(int action) { actions.push_back(action); }
};

class UiButton : public UiFixture {
public:  // the case tables reach in through lambdas
    void SetUp() override {
        // The base call registers the widget types, so it runs before any widget is built.
        UiFixture::SetUp();
        root = &canvas("Canvas");
        // Covers x 100 to 300 and y 100 to 180 on the canvas; the points used in the tests are
        // chosen against these edges.
        buttonObj = &widget(*root, "Resume", 100, 100, 200, 80);
        buttonObj->AddComponent<Image>();
        button = &buttonObj->AddComponent<Button>();
        button->onClick.AddListener([this](const Arg&) { ++clicks; });
    }
    const glm::vec2 inside{150, 130};
    const glm::vec2 outside{600, 600};
    GameObject* root = nullptr;
    GameObject* buttonObj = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

} // namespace

TEST_F(UiButton, ClicksOnlyOnReleaseOverTheButtonItWasPressedOn) {
    struct Case {
        const char* name;
        // Takes the fixture as a parameter because the table entries capture nothing.
        std::function<void(UiButton&)> between;  // after the press
        glm::vec2 release;
        int clicks;
    };
    // Leaving the button and coming back keeps the press, but deactivating the object or its
    // canvas, or cancelling, ends it for good, even if all is active again before the release. The
    // first case releases at (250, 170), away from the press point, because any point on the
    // button will do. The panel case adds a later sibling over the whole canvas, so the release
    // lands on the panel.
    const Case cases[] = {
        {"release inside", [](UiButton&) {}, {250, 170}, 1},
        {"release outside", [](UiButton&) {}, {600, 600}, 0},
        {"dragged off and back on", [](UiButton& t) { t.ui().pointerMove(1, t.outside); t.ui().pointerMove(1, t.inside); },
         {150, 130}, 1},
        {"made not interactable", [](UiButton& t) { t.button->interactable = false; }, {150, 130}, 0},
        {"object went inactive", [](UiButton& t) { t.buttonObj->SetActive(false); }, {150, 130}, 0},
        {"inactive and back again", [](UiButton& t) { t.buttonObj->SetActive(false); t.buttonObj->SetActive(true); },
         {150, 130}, 0},
        {"canvas hidden and back", [](UiButton& t) { t.root->SetActive(false); t.root->SetActive(true); }, {150, 130}, 0},
        {"covered by a panel shown meanwhile",
         [](UiButton& t) { t.widget(*t.root, "Panel", 0, 0, 1280, 720).AddComponent<Image>(); }, {150, 130}, 0},
        {"press cancelled", [](UiButton& t) { t.ui().cancelAll(); }, {150, 130}, 0},
    };
    for (const auto& c : cases) {
        // One button serves all the cases, so what an earlier case switched off is put back before
        // the next press.
        clicks = 0;
        button->interactable = true;
        buttonObj->SetActive(true);
        ui().pointerDown(1, inside);
        EXPECT_EQ(clicks, 0) << c.name << ": a press alone never clicks";
        EXPECT_TRUE(button->pressed()) << c.name;
        c.between(*this);
        ui().pointerUp(1, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_FALSE(button->pressed()) << c.name;
        // The panel from the covering case stays in the tree; left active, it would take the next
        // case's press.
        for (GameObject* ch : root->children())
            if (ch->name() == "Panel") ch->SetActive(false);
    }
}

TEST_F(UiButton, PressedLookFollowsThePointerAndInteractableFlag) {
    EXPECT_EQ(button->currentColor(), button->normalColor);
    ui().pointerDown(1, inside);
    EXPECT_EQ(button->currentColor(), button->pressedColor);
    ui().pointerMove(1, outside);
    // The finger is still down here, so the pressed colour needs the pointer to be over the button
    // as well as holding it.
    EXPECT_EQ(button->currentColor(), button->normalColor);
    ui().pointerUp(1, outside);
    button->interactable = false;
    EXPECT_EQ(button->currentColor(), button->disabledColor);
    // A non-interactable button still takes the touch: the world behind does not get it.
    EXPECT_TRUE(ui().pointerDown(2, inside));
    EXPECT_FALSE(button->pressed());
    ui().pointerUp(2, inside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButton, LabelOnTheButtonPassesTheTouchToIt) {
    // The label covers the whole button, so the tap meets the label first and the click has to be
    // found on its parent.
    GameObject& label = widget(*buttonObj, "Label", 0, 0, 200, 80);
    Text& t = label.AddComponent<Text>();
    t.raycastTarget = true;  // even a label that catches touches leads to its button
    tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, TwoFingersClickIndependently) {
    // Covers x 400 to 500, clear of the first button, which ends at x 300.
    GameObject& other = widget(*root, "Pause", 400, 100, 100, 100);
    Button& b2 = other.AddComponent<Button>();
    int clicks2 = 0;
    b2.onClick.AddListener([&](const Arg&) { ++clicks2; });
    ui().pointerDown(1, inside);
    // Presses are kept per pointer id, so this one neither replaces nor ends finger 1's press.
    ui().pointerDown(2, {450, 150});
    ui().pointerUp(2, {450, 150});
    EXPECT_EQ(clicks2, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->pressed());
    // Finger 2 releasing over the first button does not click it: it never pressed it.
    ui().pointerDown(2, {450, 150});
    ui().pointerUp(2, inside);
    EXPECT_EQ(clicks, 0);
    ui().pointerUp(1, inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, ScriptedClickGoesThroughTheHitTest) {
    std::string why;
    EXPECT_TRUE(ui().click(*buttonObj, why)) << why;
    EXPECT_EQ(clicks, 1);

    // Each undo must leave the button clickable again, as the cases share it and a real click
    // follows the loop. The why text is matched as a part of the message, not the whole.
    struct Case {
        const char* name;
        std::function<void(UiButton&)> setup, undo;
        const char* why;
    };
    // The zero-size case leaves a rectangle no point can fall in; its undo writes the offsets
    // (100, 100) to (300, 180), which is the rectangle from SetUp.
    const Case cases[] = {
        {"not interactable", [](UiButton& t) { t.button->interactable = false; },
         [](UiButton& t) { t.button->interactable = true; }, "'Resume' is not interactable"},
        {"inactive", [](UiButton& t) { t.buttonObj->SetActive(false); }, [](UiButton& t) { t.buttonObj->SetActive(true); },
         "'Resume' is not active"},
        {"canvas component off", [](UiButton& t) { t.root->GetComponent<Canvas>()->setEnabled(false); },
         [](UiButton& t) { t.root->GetComponent<Canvas>()->setEnabled(true); }, "which is not shown"},
        {"covered", [](UiButton& t) { t.widget(*t.root, "Blocker", 0, 0, 1280, 720).AddComponent<Image>(); },
         [](UiButton& t) { t.e.findPath("Canvas/Blocker")->SetActive(false); }, "'Resume' is covered by 'Blocker'"},
        {"zero size", [](UiButton& t) { RectTransform::on(*t.buttonObj).setFixed({0, 0}, {0, 0}); },
         [](UiButton& t) { RectTransform::on(*t.buttonObj).setStretch({0, 0}, {0, 0}, {100, 100}, {300, 180}); },
         "has nothing at its centre"},
    };
    for (const auto& c : cases) {
        c.setup(*this);
        // Cleared so that a reason left by the previous case cannot satisfy this one.
        why.clear();
        EXPECT_FALSE(ui().click(*buttonObj, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        c.undo(*this);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui().click(*buttonObj, why)) << why;
    EXPECT_EQ(clicks, 2);

    // An Image can be hit but does not handle clicks, so this is refused for another reason than a
    // covered or missing target.
    GameObject& plain = widget(*root, "Backdrop", 900, 0, 10, 10);
    plain.AddComponent<Image>();
    EXPECT_FALSE(ui().click(plain, why));
    EXPECT_NE(why.find("nothing to click"), std::string::npos) << why;
}

TEST_F(UiButton, AuthoredOnClickCallsAnOperationWithItsArgument) {
    // Registered before the scene is opened, because the file refers to this type by name.
    e.types().add<PanelActions>("PanelActions");
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ui_button_" + std::to_string(::getpid()) + ".json");
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // scene is read from it.
        std::ofstream out(file);
        // References such as "parent" and "ref" use ids, while the findPath calls below use names,
        // hence "HUD/Next" for the object with id "next".
        out << R"({"objects": [
          {"id": "gc", "name": "GameController", "components": [{"type": "PanelActions"}]},
          {"id": "canvas", "name": "HUD", "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}}]},
          {"id": "next", "name": "Next", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
                                                 "offsetMin": [-220, -120], "offsetMax": [-20, -20]}},
            {"type": "Image", "fields": {"color": [0.2, 0.6, 1, 1]}},
            {"type": "Button", "fields": {"onClick": [
              {"target": {"ref": "gc"}, "component": "PanelActions", "op": "levelClearMenu", "arg": 2}]}}]}
        ]})";
    }
    std::string err;
    ASSERT_TRUE(e.scenes().openNow(file.string(), false, -1, err)) << err;
    std::filesystem::remove(file);
    GameObject* next = e.findPath("HUD/Next");
    ASSERT_NE(next, nullptr);
    // Both anchors sit at the bottom-right corner of the 1280 x 720 canvas: 1280 - 220 = 1060 and
    // 720 - 120 = 600, with size 220 - 20 = 200 by 120 - 20 = 100.
    EXPECT_EQ(RectTransform::rectOf(*next), (Rect{1060, 600, 200, 100}));
    auto* actions = e.findPath("GameController")->GetComponent<PanelActions>();

    ui().pointerDown(7, {1100, 650});
    EXPECT_TRUE(actions->actions.empty());
    ui().pointerUp(7, {1100, 650});
    EXPECT_EQ(actions->actions, std::vector<int>{2});
    std::string why;
    EXPECT_TRUE(ui().click(*next, why)) << why;
    // The scripted click runs the same authored call as the finger did, adding a second 2.
    EXPECT_EQ(actions->actions, (std::vector<int>{2, 2}));
}
