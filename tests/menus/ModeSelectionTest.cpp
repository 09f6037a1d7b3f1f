// Mode and level choice on the shipped menu's level screen.
#include <gtest/gtest.h>

#include "app/runner/UiCommands.h"
#include "menus/MainMenuScript.h"
#include "menus/ModeSelection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {

// Each test starts with the menu scene already open. A mode is chosen by calling ModeButtonClick,
// which sets the panel header and the level buttons' listeners, and the outcome is read from the
// store, the menu's state and the log.
class Modes : public test::GameSession {
protected:
    void SetUp() override { openThroughStart(); }
    MainMenuScript& menu() { return *component<MainMenuScript>("MainMenu"); }
    ModeSelection& modes() { return *component<ModeSelection>("Canvas/LevelSelectionScreen"); }
    // k counts from 1. Choose a mode before this call, since ModeButtonClick decides which scene
    // the button stands for. The assertions here leave this helper and not the calling test, so a
    // failed click still lets the test's own checks run.
    void clickLevel(int k) {
        GameObject* o = find("Canvas/LevelSelectionScreen/CampaignModePanel/Level" + std::to_string(k));
        ASSERT_NE(o, nullptr);
        // The panel opens with a mode button; a test choosing the mode by call opens it too.
        find("Canvas/LevelSelectionScreen/CampaignModePanel")->SetActive(true);
        // The whole chain above the button is activated, so the click goes to a button on an open
        // screen.
        find("Canvas/LevelSelectionScreen")->SetActive(true);
        std::string why;
        ASSERT_TRUE(clickWidget(e(), *o, why)) << why;
        frames(1);
    }
    // Shown once the panel is: the tick's own state.
    bool tick(int k) {
        // activeSelf ignores the parents, so a tick can be read while the panel around it is
        // closed.
        return find("Canvas/LevelSelectionScreen/CampaignModePanel/Level" + std::to_string(k) + "/Tick")->activeSelf();
    }
};

TEST_F(Modes, AModeTitlesThePanelAndPointsTheLevelButtonsAtItsScenes) {
    modes().ModeButtonClick(3);
    EXPECT_EQ(modes().ModeSelectionHeader->text, "Towing Mode");
    // Three numbers differ by one step each. For mode 3 and level 2 the log counts from 5 * 3 = 15
    // (level 1), the menu's selectedLevel is 15 + 2 = 17, and the stored LoadLevel is one more,
    // 18.
    EXPECT_TRUE(e().log().contains("Level 1 15"));
    EXPECT_TRUE(e().log().contains("Level 5 19"));
    clickLevel(2);
    EXPECT_EQ(menu().selectedLevel, 17);
    EXPECT_EQ(store().GetInt("LoadLevel"), 18);
    EXPECT_EQ(menu().currentState, MainMenuState::VehicleSelectionScreen);
    EXPECT_TRUE(active("Canvas/VehicleSelectionScreen"));
    EXPECT_FALSE(active("Canvas/LevelSelectionScreen"));
}

TEST_F(Modes, TheLatestModeWins) {
    modes().ModeButtonClick(3);
    modes().ModeButtonClick(5);
    clickLevel(1);
    // 5 * 5 + 1 + 1 = 27; a listener left over from mode 3 would have stored 17.
    EXPECT_EQ(store().GetInt("LoadLevel"), 27);
}

TEST_F(Modes, TheSameModeTwiceLeavesOneListenerPerButton) {
    modes().ModeButtonClick(2);
    modes().ModeButtonClick(2);
    for (Button* b : {modes().level1.get(), modes().level2.get(), modes().level3.get(), modes().level4.get(),
                      modes().level5.get()})
        EXPECT_EQ(b->onClick.listenerCount(), 1u);
}

TEST_F(Modes, EveryModeButtonLeadsToItsOwnScenes) {
    for (int m = 0; m < ModeSelection::kModeCount; ++m) {
        modes().ModeButtonClick(m);
        EXPECT_EQ(modes().ModeSelectionHeader->text, ModeSelection::kModeNames[m]);
        clickLevel(5);
        // Level 5 of mode m is stored as 5 * m + 5 + 1, so mode 0 gives 6 and mode 1 gives 11,
        // with no overlap between modes.
        EXPECT_EQ(store().GetInt("LoadLevel"), 5 * m + 6) << "mode " << m;
    }
}

TEST_F(Modes, TicksFollowTheChosenModesOwnScenes) {
    // The key's number is the LoadLevel value, not the level's place on the panel: 2 is mode 0
    // level 1, 4 is mode 0 level 3, and 11 is mode 1 level 5.
    store().SetInt("LevelCompleted_2", 1);
    store().SetInt("LevelCompleted_4", 2);  // only 1 counts as cleared
    store().SetInt("LevelCompleted_11", 1);
    modes().ModeButtonClick(0);
    EXPECT_TRUE(tick(1));
    EXPECT_FALSE(tick(2));
    EXPECT_FALSE(tick(3));
    modes().ModeButtonClick(1);
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(tick(k)) << k;
    EXPECT_TRUE(tick(5));
}

TEST_F(Modes, PlayBeforeAnyLevelUsesTheMenusDefault) {
    modes().PlayButtonFunction();
    // No level button was clicked, so no choice from this panel is behind the 40.
    EXPECT_EQ(store().GetInt("LoadLevel"), 40);
    EXPECT_EQ(menu().currentState, MainMenuState::VehicleSelectionScreen);
}

TEST_F(Modes, AnIndexOutsideTheModesKeepsTheHeaderAndItsArithmetic) {
    modes().ModeButtonClick(4);
    // Index 9 has no name, so mode 4's title stays, yet the level numbers still move: 5 * 9 = 45
    // in the log and 45 + 1 + 1 = 47 in the store.
    modes().ModeButtonClick(9);
    EXPECT_EQ(modes().ModeSelectionHeader->text, "Luggage GO Mode");
    EXPECT_TRUE(e().log().contains("Level 1 45"));
    clickLevel(1);
    EXPECT_EQ(store().GetInt("LoadLevel"), 47);
}

TEST_F(Modes, EveryModeIsOpenAndBackClosesThePanel) {
    for (const auto& b : modes().ModesButtons) EXPECT_TRUE(b->interactable);
    find("Canvas/LevelSelectionScreen/CampaignModePanel")->SetActive(true);
    modes().BackButtonFunction();
    EXPECT_FALSE(find("Canvas/LevelSelectionScreen/CampaignModePanel")->activeSelf());
}

} // namespace
