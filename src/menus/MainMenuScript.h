#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "menus/MainMenuState.h"
#include "menus/VehicleProps.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioClip;
class Dropdown;
class Image;
struct AsyncLoad;
class OrbitCamera;
class Text;

// The main menu (scene 1): five full-screen canvases (play, settings, level selection, vehicle
// selection, loading), the player's coins, the sound and music switches, the vehicle catalogue
// with its body colour, the coin video, and the hand-over to the chosen level. Mode and level
// choice is ModeSelection's; it calls back through selectedLevel and levelScreenOption(0).
class MainMenuScript : public Component {
public:
    static constexpr int ON = 0;
    static constexpr int OFF = 1;
    static constexpr int kLevelCount = 40;

    std::shared_ptr<AudioClip> click;
    Ref<GameObject> playScreenCanvas, settingsScreenCanvas, levelScreenCanvas, vehicleSelectionCanvas,
        loadingScrenCanvas;
    Ref<GameObject> NoInternetCanvas;
    std::vector<Ref<GameObject>> soundOnOff, musicOnOff;  // index ON and index OFF
    std::vector<VehicleProps> vehicles;
    Ref<Text> vehicleNameText, vehiclePricePlaceHolder, cashPlaceHolder;
    Ref<GameObject> camera;
    glm::vec3 pos{0.f}, rot{0.f};
    Ref<Image> loadingBar;          // optional: fills while the chosen level loads
    Ref<Dropdown> controlsSelection;  // optional: the steering scheme of "Controls_Type"
    Ref<GameObject> orbitViewControls;  // optional: shown while the free view is on (its way back)
    // The play screen's links (options 0, 1 and 3): the maker's social page, a share link for
    // the game's store page and the maker's developer page in the store.
    std::string socialPageLink = "https://www.facebook.com/CoachlineGame";
    std::string shareLink = "https://www.facebook.com/sharer/sharer.php?u="
                            "https://play.google.com/store/apps/details?id=com.coachline.game";
    std::string developerPageLink = "market://search?q=pub:Coachline";

    // Run time.
    MainMenuState currentState = MainMenuState::PlayScreen;
    int selectedLevel = 0;
    int vehicleCounter = 0;
    int soundStatus = ON, musicStatus = ON;
    Ref<OrbitCamera> orbitScript;
    bool activate_change_camera = true;
    int colorCount = 0;
    bool unlockLevelOnce = true;

    static void bind(Binder<MainMenuScript>& b);

    void Start() override;
    void Update() override;

    void playScreenOptions(int option);
    void switchSoundStatus();
    void switchMusicStatus();
    void setting_back();
    void levelScreenOption(int option);
    void selectLevel(int clickedLevel);
    void carSelectionOptions(int option);
    void ModifyColorMenu();
    void change_camera();
    void CallVideoAds();
    void disableNoInternetPanel();
    // The settings' steering scheme, stored for the next level start.
    void ChangeControlType(int controlsType);

private:
    void buttonClick();
    void updateLevels();
    void updateVehicleName(int veh);
    void updateCashOptions(int veh);
    void showScreen(MainMenuState state, const Ref<GameObject>& from, const Ref<GameObject>& to);
    void showVehicle(int veh);
    void startLevel();
    void paint(const glm::vec4& color);
    void switchSetting(const char* key, int& status, const std::vector<Ref<GameObject>>& markers);

    // Video results delivered before the coin video was asked for; -1 when none is awaited.
    int videoResultsSeen_ = -1;
    std::shared_ptr<AsyncLoad> loading_;
};

} // namespace cl
