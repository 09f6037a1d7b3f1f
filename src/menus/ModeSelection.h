#pragma once
#include <memory>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Button;
class Image;
class MainMenuScript;
class Text;

// The level screen's mode panel: eight mode buttons, and five level buttons shared by every
// mode. A mode click titles the panel, points the level buttons at that mode's five scenes and
// shows a tick on each one already cleared; a level button hands the choice to the main menu.
class ModeSelection : public Component {
public:
    static constexpr int kModeCount = 8;
    static constexpr int kLevelsPerMode = 5;
    static const char* const kModeNames[kModeCount];

    Ref<MainMenuScript> _menuScript;
    std::vector<Ref<Button>> ModesButtons;
    Ref<Text> ModeSelectionHeader;
    Ref<Button> level1, level2, level3, level4, level5;
    Ref<Image> level1Tick, level2Tick, level3Tick, level4Tick, level5Tick;
    Ref<GameObject> CampaignModePanel;

    static void bind(Binder<ModeSelection>& b);

    void Start() override;

    void ModeButtonClick(int ModeIndex);
    void PlayButtonFunction();
    void BackButtonFunction();
    void mainMenuLevelCaller(int levelNo);

private:
    // What the level buttons' listeners of one mode click share.
    struct ModeCapture {
        int modeIndex = 0;
        Ref<ModeSelection> owner;
    };

    void ModesOn();

    std::shared_ptr<ModeCapture> capture_;
};

} // namespace cl
