/*
 * Turns a mode and one of five shared level buttons into a scene choice for the main menu.
 * ModeButtonClick rebuilds the buttons' listeners and ticks for the clicked mode; a level click
 * then goes through mainMenuLevelCaller, which sets the menu's selectedLevel and calls
 * levelScreenOption(0) to store it and move on. Level numbers count from 0 across all modes, while
 * the stored scene index is two higher.
 */
#include "menus/ModeSelection.h"

#include "menus/MainMenuScript.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cl {

const char* const ModeSelection::kModeNames[kModeCount] = {
    "Learning Mode",   "OffroadMode",    "Crazy Stunts Mode", "Towing Mode",
    "Luggage GO Mode", "No Brakes Mode", "Reversing Mode",    "Car Carrier Mode"};

void ModeSelection::bind(Binder<ModeSelection>& b) {
    b.field("_menuScript", &ModeSelection::_menuScript)
        .field("ModesButtons", &ModeSelection::ModesButtons)
        .field("ModeSelectionHeader", &ModeSelection::ModeSelectionHeader)
        .field("level1", &ModeSelection::level1)
        .field("level2", &ModeSelection::level2)
        .field("level3", &ModeSelection::level3)
        .field("level4", &ModeSelection::level4)
        .field("level5", &ModeSelection::level5)
        .field("level1Tick", &ModeSelection::level1Tick)
        .field("level2Tick", &ModeSelection::level2Tick)
        .field("level3Tick", &ModeSelection::level3Tick)
        .field("level4Tick", &ModeSelection::level4Tick)
        .field("level5Tick", &ModeSelection::level5Tick)
        .field("CampaignModePanel", &ModeSelection::CampaignModePanel);
    b.op("ModeButtonClick", &ModeSelection::ModeButtonClick)
        .op("PlayButtonFunction", &ModeSelection::PlayButtonFunction)
        .op("BackButtonFunction", &ModeSelection::BackButtonFunction)
        .op("mainMenuLevelCaller", &ModeSelection::mainMenuLevelCaller);
}

void ModeSelection::Start() { ModesOn(); }

// All assigned mode buttons are made clickable on start, with no check of progress.
void ModeSelection::ModesOn() {
    for (const auto& b : ModesButtons)
        if (b) b->interactable = true;
}

void ModeSelection::ModeButtonClick(int ModeIndex) {
    capture_ = std::make_shared<ModeCapture>(ModeCapture{ModeIndex, this});
    Button* buttons[kLevelsPerMode] = {level1.get(), level2.get(), level3.get(), level4.get(), level5.get()};
    Image* ticks[kLevelsPerMode] = {level1Tick.get(), level2Tick.get(), level3Tick.get(), level4Tick.get(),
                                    level5Tick.get()};
    // The buttons are shared by the modes, so old listeners go first; otherwise one click would
    // also choose a level from each mode opened before.
    for (Button* b : buttons)
        if (b) b->onClick.RemoveAllListeners();
    if (ModeIndex >= 0 && ModeIndex < kModeCount && ModeSelectionHeader)
        ModeSelectionHeader->text = kModeNames[ModeIndex];
    for (int k = 1; k <= kLevelsPerMode; ++k) {
        const int levelNo = kLevelsPerMode * ModeIndex + k - 1;
        if (Button* b = buttons[k - 1]) {
            // The listener keeps its own share of the capture, so the mode index outlives this
            // call, and it checks the owner before calling it.
            std::shared_ptr<ModeCapture> c = capture_;
            b->onClick.AddListener([c, k](const Arg&) {
                if (ModeSelection* self = c->owner.get())
                    self->mainMenuLevelCaller(kLevelsPerMode * c->modeIndex + k - 1);
            });
        }
        engine().log().line("Level " + std::to_string(k) + " " + std::to_string(levelNo));
    }
    PrefsStore& store = engine().store();
    for (int k = 1; k <= kLevelsPerMode; ++k)
        if (Image* tick = ticks[k - 1]) {
            // This matches the scene a button leads to. Mode 2, button 3 has level number 5 * 2 +
            // 3 - 1 = 12, and its tick reads "LevelCompleted_14".
            const int scene = kLevelsPerMode * ModeIndex + k + 1;
            tick->gameObject().SetActive(store.GetInt("LevelCompleted_" + std::to_string(scene)) == 1);
        }
}

void ModeSelection::PlayButtonFunction() {
    if (MainMenuScript* menu = _menuScript.get()) menu->levelScreenOption(0);
}

void ModeSelection::BackButtonFunction() {
    if (CampaignModePanel) CampaignModePanel->SetActive(false);
}

void ModeSelection::mainMenuLevelCaller(int levelNo) {
    MainMenuScript* menu = _menuScript.get();
    if (!menu) {
        engine().log().line("ModeSelection: no main menu to hand level " + std::to_string(levelNo) + " to");
        return;
    }
    // The order matters, as levelScreenOption(0) reads selectedLevel at once. Level 12 sets it to
    // 13, and the menu stores 14 as "LoadLevel".
    menu->selectedLevel = levelNo + 1;
    menu->levelScreenOption(0);
}

} // namespace cl
