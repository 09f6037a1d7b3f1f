/*
 * Turns the input's key legend into two texts whose rows line up, actions in one and keys in the
 * other, built afresh each time the page is shown.
 */
#include "level/ControlsPage.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace cl {

void ControlsPage::bind(Binder<ControlsPage>& b) {
    b.field("page", &ControlsPage::page)
        .field("actionsText", &ControlsPage::actionsText)
        .field("keysText", &ControlsPage::keysText)
        .field("noKeyboard", &ControlsPage::noKeyboard);
    b.op("Show", &ControlsPage::Show).op("Hide", &ControlsPage::Hide);
}

void ControlsPage::Show() {
    std::string actions, keys;
    // The line break goes in front of an entry, so neither text ends in an empty row.
    for (const auto& [what, with] : engine().input().keyLegend()) {
        actions += (actions.empty() ? "" : "\n") + what;
        keys += (keys.empty() ? "" : "\n") + with;
    }
    if (actionsText) actionsText->text = actions;
    // No legend entries leave keys empty, which brings up the noKeyboard text.
    if (keysText) keysText->text = keys.empty() ? noKeyboard : keys;
    if (page) page->SetActive(true);
}

void ControlsPage::Hide() {
    if (page) page->SetActive(false);
}

} // namespace cl
