/*
 * Creates the advert's canvas objects on demand, then only rewrites their texts and switches the
 * root on or off. The first show builds the tree, update changes the message and button label, and
 * hide deactivates the root so that the next show can reuse it. Clicks go straight to the callback
 * given at construction, and the panel does not close itself.
 */
#include "platform/sdk/AdvertPanel.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cl {

namespace {

Text& addText(Engine& e, GameObject& parent, const char* name, int size, glm::vec4 color) {
    GameObject& o = e.createObject(name, nullptr, &parent);
    Text& t = o.AddComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.alignment = TextAlignment::Center;
    return t;
}

} // namespace

AdvertPanel::AdvertPanel(Engine& engine, int sortingOrder, std::function<void()> onButton)
    : engine_(engine), sortingOrder_(sortingOrder), onButton_(std::move(onButton)) {}

void AdvertPanel::build() {
    const glm::vec4 white{1.f}, ink{0.1f, 0.1f, 0.1f, 1.f};
    // Built inactive and in the scene kept across loads, so a level change never takes an
    // advert off the screen.
    GameObject& root = engine_.createObject("AdvertCanvas", &engine_.persistentScene());
    root.SetActive(false);
    root_ = &root;
    root.AddComponent<Canvas>().sortingOrder = sortingOrder_;

    GameObject& bg = engine_.createObject("Background", nullptr, &root);
    bg.AddComponent<Image>().color = {0.05f, 0.05f, 0.08f, 0.95f};  // opaque enough to hide the game

    Text& title = addText(engine_, root, "Title", 48, white);
    RectTransform::on(title.gameObject()).setFixed({0.5f, 0.25f}, {900.f, 80.f});
    title_ = &title;
    Text& message = addText(engine_, root, "Message", 32, white);
    RectTransform::on(message.gameObject()).setFixed({0.5f, 0.5f}, {900.f, 60.f});
    message_ = &message;

    GameObject& buttonObj = engine_.createObject("Button", nullptr, &root);
    RectTransform::on(buttonObj).setFixed({0.5f, 0.8f}, {240.f, 80.f});
    buttonObj.AddComponent<Image>().color = white;
    Button& button = buttonObj.AddComponent<Button>();
    // The listener holds its own copy of the callback and calls it unchecked, so the panel needs a
    // non-empty onButton.
    button.onClick.AddListener([cb = onButton_](const Arg&) { cb(); });
    button_ = &button;
    label_ = &addText(engine_, buttonObj, "Label", 32, ink);
}

void AdvertPanel::show(const std::string& title) {
    // A root whose removal has been requested counts as gone, so a fresh tree is built instead of
    // showing one about to vanish.
    if (!root_ || root_->destroyRequested()) build();
    if (Text* t = title_.get()) t->text = title;
    // Clears the previous advert's message and label before the root becomes visible.
    update("", "");
    root_->SetActive(true);
}

void AdvertPanel::update(const std::string& message, const std::string& button) {
    // Each text is tested separately, so an update before the first show does nothing.
    if (Text* m = message_.get()) m->text = message;
    if (Text* l = label_.get()) l->text = button;
}

void AdvertPanel::hide() {
    if (GameObject* r = root_.get()) r->SetActive(false);
}

bool AdvertPanel::visible() const { return root_ && root_->activeInHierarchy(); }

} // namespace cl
