/*
 * Checks where UI objects land on the canvas, which of them a point hits, and which field values
 * and picture names are accepted. The tests build small trees with the fixture's helpers and
 * compare rectOf, hitTest and the draw list with numbers worked out by hand. Coordinates are
 * pixels on a 1280 x 720 reference canvas, with y growing downwards from the top-left corner. Tree
 * order, canvas sorting order and the active or enabled flags together decide what is on top. Each
 * test has its own engine, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "UiFixture.h"

using namespace cl;
using cl::test::UiFixture;

namespace {

class UiLayout : public UiFixture {};

// The a fields are anchors as fractions of the parent, the o fields pixel offsets from those
// anchors. An edge is parent start + anchor * parent size + offset: for "stretch with margins" the
// left edge is 100 + 0 * 400 + 10 = 110 and the right one 100 + 1 * 400 - 30 = 470, so the width
// is 360.
struct RectCase {
    const char* name;
    glm::vec2 aMin, aMax, oMin, oMax;
    Rect expected;  // inside a parent panel at (100, 50), 400 x 200
};

} // namespace

TEST_F(UiLayout, RectsFollowAnchorsAndOffsetsThroughTheParents) {
    // In the last case the minimum corner comes to (310, 160) and the maximum to (290, 140). The
    // size would be negative, so it is held to 0 while the position stays at the minimum corner.
    const RectCase cases[] = {
        {"fill parent", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretch with margins", {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {110, 70, 360, 140}},
        {"fixed size centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {-60, -25}, {60, 25}, {240, 125, 120, 50}},
        {"fixed size at bottom-right", {1, 1}, {1, 1}, {-80, -40}, {0, 0}, {420, 210, 80, 40}},
        {"top strip", {0, 0}, {1, 0}, {0, 0}, {0, 30}, {100, 50, 400, 30}},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {300, 50, 200, 200}},
        {"inverted extent collapses", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {-10, -10}, {310, 160, 0, 0}},
    };
    GameObject& root = canvas("Canvas");
    // The panel sits below a plain grouping object with no RectTransform, which fills the canvas.
    GameObject& group = e.createObject("Group", nullptr, &root);
    GameObject& panel = widget(group, "Panel", 100, 50, 400, 200);
    for (const auto& c : cases) {
        GameObject& w = e.createObject(c.name, nullptr, &panel);
        RectTransform::on(w).setStretch(c.aMin, c.aMax, c.oMin, c.oMax);
        EXPECT_EQ(RectTransform::rectOf(w), c.expected) << c.name;
        // A child filling the widget has the widget's rect, however deep it sits.
        GameObject& child = e.createObject("child", nullptr, &w);
        EXPECT_EQ(RectTransform::rectOf(child), c.expected) << c.name;
    }
}

TEST_F(UiLayout, RootCanvasSpansTheReferenceCanvasAndNestedCanvasIsLaidOut) {
    GameObject& root = canvas("Canvas");
    // Whatever the root canvas's own fields say, it is the whole reference canvas.
    RectTransform::on(root).setFixed({0.5f, 0.5f}, {10, 10});
    EXPECT_EQ(RectTransform::rectOf(root), (Rect{0, 0, 1280, 720}));
    GameObject& inner = canvas("Inner");
    // The helper creates canvases at the top level, so this one is moved under the first. From
    // then on its own RectTransform counts, unlike the root's.
    inner.transform().setParent(&root.transform(), false);
    RectTransform::on(inner).setFixed({0.5f, 0.5f}, {200, 100});
    GameObject& label = e.createObject("Label", nullptr, &inner);
    // Centred, so x is (1280 - 200) / 2 = 540 and y is (720 - 100) / 2 = 310. The label has no
    // RectTransform and fills the inner canvas.
    EXPECT_EQ(RectTransform::rectOf(label), (Rect{540, 310, 200, 100}));
    // The Transform has no say in UI placement.
    label.transform().setLocalPosition({500.f, 500.f, 0.f});
    EXPECT_EQ(RectTransform::rectOf(label), (Rect{540, 310, 200, 100}));
}

TEST_F(UiLayout, HitTestFindsTheTopmostShownTarget) {
    GameObject& low = canvas("Low", 0);
    GameObject& back = widget(low, "Back", 0, 0, 400, 400);
    back.AddComponent<Image>();
    GameObject& front = widget(low, "Front", 100, 100, 100, 100);  // later sibling: on top
    front.AddComponent<Image>();
    GameObject& inFront = widget(front, "Child", 0, 0, 50, 50);  // children cover their parent
    inFront.AddComponent<Image>();
    GameObject& label = widget(low, "Label", 0, 0, 400, 400);  // a text lets touches through
    label.AddComponent<Text>().text = "hello";

    // Label lies here too and is the later sibling, but a Text does not catch touches by default.
    EXPECT_EQ(ui().hitTest({10, 10}), &back);
    EXPECT_EQ(ui().hitTest({150, 150}), &front);
    // Back, Front and Child all contain this point; Child covers x and y from 100 to 150 and is
    // drawn last of the three.
    EXPECT_EQ(ui().hitTest({120, 120}), &inFront);
    // The canvas spans this point, yet a bare Canvas is not a target.
    EXPECT_EQ(ui().hitTest({500, 500}), nullptr);
    // Edges are half-open: the right edge of Back belongs to the world behind.
    EXPECT_EQ(ui().hitTest({400, 10}), nullptr);

    inFront.SetActive(false);
    EXPECT_EQ(ui().hitTest({120, 120}), &front);
    front.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui().hitTest({120, 120}), &back);
    // Switched back on so that the next check depends on the disabled component alone.
    front.GetComponent<Image>()->raycastTarget = true;
    front.GetComponent<Image>()->setEnabled(false);
    EXPECT_EQ(ui().hitTest({120, 120}), &back);

    // A canvas created earlier but sorted higher covers a later one.
    GameObject& high = canvas("High", 5);
    GameObject& popup = widget(high, "Popup", 0, 0, 50, 50);
    popup.AddComponent<Image>();
    // Created last but sorted at 1, so it lies between Low at 0 and High at 5.
    GameObject& mid = canvas("Mid", 1);
    GameObject& midImg = widget(mid, "MidImage", 0, 0, 80, 80);
    midImg.AddComponent<Image>();
    EXPECT_EQ(ui().hitTest({10, 10}), &popup);
    // Past Popup's edge at 50 but still within MidImage, which reaches to 80.
    EXPECT_EQ(ui().hitTest({60, 60}), &midImg);
    // A hidden canvas or a disabled Canvas component is not drawn and not touched.
    high.SetActive(false);
    EXPECT_EQ(ui().hitTest({10, 10}), &midImg);
    mid.GetComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(ui().hitTest({10, 10}), &back);

    // The draw list is the hit order read backwards.
    const auto list = Canvas::drawList(e);
    // Stops the test here if the list is empty, since front() and back() need an element.
    ASSERT_FALSE(list.empty());
    // High and Mid are both off by now, leaving Low alone. A canvas object comes before its
    // children, and Label is its last child, so these two are the ends of the list.
    EXPECT_EQ(list.front().object, &low);
    EXPECT_EQ(list.back().object, &label);
}

TEST_F(UiLayout, SceneFilesRefuseBadWidgetChoicesByName) {
    struct Case {
        const char* fields;
        const char* type;
        const char* mentions;
    };
    // An entry fails for a number out of range, an unknown name or a pair with one number. Where
    // mentions holds just the component and field, the rest of the message is left open.
    const Case cases[] = {
        {R"("alignment": 5)", "Text", "Text.alignment: expected 0 (left), 1 (center) or 2 (right), got 5"},
        {R"("alignment": "middle")", "Text", "Text.alignment"},
        {R"("fillMethod": "diagonal")", "Image", "Image.fillMethod: expected 0 (none), 1 (horizontal), 2 (vertical) or 3 (radial)"},
        {R"("anchorMin": [0])", "RectTransform", "RectTransform.anchorMin"},
    };
    for (const auto& c : cases) {
        // Wraps the fields in the smallest scene that can hold them, one object with one
        // component, so the refusal can only come from the field under test.
        const std::string text = std::string(R"({"objects": [{"id": "w", "components": [{"type": ")") + c.type +
                                 R"(", "fields": {)" + c.fields + "}}]}]}";
        std::string error;
        auto s = readSceneText(e, text, "hud.json", "hud", -1, error);
        EXPECT_FALSE(s) << c.fields;
        EXPECT_NE(error.find("hud.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    // The same kinds of field accept a name or a number: "right" for the alignment, 3 for the
    // radial fill.
    auto s = readSceneText(e, R"({"objects": [{"id": "w", "components": [
        {"type": "Text", "fields": {"alignment": "right", "text": "Go"}},
        {"type": "Image", "fields": {"fillMethod": 3, "fillAmount": 0.25}}]}]})",
                           "hud.json", "hud", -1, error);
    ASSERT_TRUE(s) << error;
    GameObject& w = *s->objects().front();
    EXPECT_EQ(w.GetComponent<Text>()->alignment, TextAlignment::Right);
    EXPECT_EQ(w.GetComponent<Image>()->fillMethod, FillMethod::Radial);
}

TEST_F(UiLayout, ImagePicturesStayInsideThePicturesFolder) {
    GameObject& root = canvas("Canvas");
    Image& img = widget(root, "Img", 0, 0, 10, 10).AddComponent<Image>();
    img.picture = "hud/timer.png";
    EXPECT_EQ(img.picturePath(), "pictures/hud/timer.png");
    // Such names are refused, not tidied up. For instance "a/../../b.png" goes into a, back out,
    // and then one level above the pictures folder.
    for (const char* bad : {"../store.db", "/etc/passwd", "a/../../b.png", "a\\b.png", ""}) {
        img.picture = bad;
        EXPECT_EQ(img.picturePath(), "") << bad;
    }
    // The field takes any number, and drawnFill() holds what is drawn to 0..1: 1.7 gives 1 and
    // -0.2 gives 0.
    img.fillAmount = 1.7f;
    EXPECT_EQ(img.drawnFill(), 1.f);
    img.fillAmount = -0.2f;
    EXPECT_EQ(img.drawnFill(), 0.f);
}
