/*
 * Drives the main menu as a small state machine: currentState names the screen, canvases are
 * swapped to match, and Update reads the Back key against that state. Progress, cash and settings
 * live in the store under string keys, while selectedLevel and vehicleCounter hold the choice
 * being made. The path to a level runs from levelScreenOption(0), which stores "LoadLevel",
 * through carSelectionOptions to startLevel, which stores "SelectedVehicle" and starts an
 * asynchronous load that Update then watches. A coin video is asked for in CallVideoAds and
 * settled later in Update, through store flags and a count of results.
 */
#include "menus/MainMenuScript.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdvertService.h"
#include "platform/sdk/AppServices.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/OrbitCamera.h"
#include "services/AdManager.h"
#include "services/CustomAnalytics.h"

namespace cl {

void MainMenuScript::bind(Binder<MainMenuScript>& b) {
    b.field("click", &MainMenuScript::click)
        .field("playScreenCanvas", &MainMenuScript::playScreenCanvas)
        .field("settingsScreenCanvas", &MainMenuScript::settingsScreenCanvas)
        .field("levelScreenCanvas", &MainMenuScript::levelScreenCanvas)
        .field("vehicleSelectionCanvas", &MainMenuScript::vehicleSelectionCanvas)
        .field("loadingScrenCanvas", &MainMenuScript::loadingScrenCanvas)
        .field("NoInternetCanvas", &MainMenuScript::NoInternetCanvas)
        .field("soundOnOff", &MainMenuScript::soundOnOff)
        .field("musicOnOff", &MainMenuScript::musicOnOff)
        .field("vehicles", &MainMenuScript::vehicles)
        .field("vehicleNameText", &MainMenuScript::vehicleNameText)
        .field("vehiclePricePlaceHolder", &MainMenuScript::vehiclePricePlaceHolder)
        .field("cashPlaceHolder", &MainMenuScript::cashPlaceHolder)
        .field("camera", &MainMenuScript::camera)
        .field("pos", &MainMenuScript::pos)
        .field("rot", &MainMenuScript::rot)
        .field("loadingBar", &MainMenuScript::loadingBar)
        .field("controlsSelection", &MainMenuScript::controlsSelection)
        .field("orbitViewControls", &MainMenuScript::orbitViewControls)
        .field("socialPageLink", &MainMenuScript::socialPageLink)
        .field("shareLink", &MainMenuScript::shareLink)
        .field("developerPageLink", &MainMenuScript::developerPageLink)
        .field("currentState", &MainMenuScript::currentState)
        .field("selectedLevel", &MainMenuScript::selectedLevel)
        .field("vehicleCounter", &MainMenuScript::vehicleCounter)
        .field("soundStatus", &MainMenuScript::soundStatus)
        .field("musicStatus", &MainMenuScript::musicStatus)
        .field("activate_change_camera", &MainMenuScript::activate_change_camera)
        .field("colorCount", &MainMenuScript::colorCount)
        .field("unlockLevelOnce", &MainMenuScript::unlockLevelOnce);
    b.op("playScreenOptions", &MainMenuScript::playScreenOptions)
        .op("switchSoundStatus", &MainMenuScript::switchSoundStatus)
        .op("switchMusicStatus", &MainMenuScript::switchMusicStatus)
        .op("setting_back", &MainMenuScript::setting_back)
        .op("levelScreenOption", &MainMenuScript::levelScreenOption)
        .op("selectLevel", &MainMenuScript::selectLevel)
        .op("carSelectionOptions", &MainMenuScript::carSelectionOptions)
        .op("ModifyColorMenu", &MainMenuScript::ModifyColorMenu)
        .op("change_camera", &MainMenuScript::change_camera)
        .op("CallVideoAds", &MainMenuScript::CallVideoAds)
        .op("disableNoInternetPanel", &MainMenuScript::disableNoInternetPanel)
        .op("ChangeControlType", &MainMenuScript::ChangeControlType);
}

namespace {
// An unset reference is skipped, so a scene may leave out a canvas or marker without breaking the
// screen changes.
void setActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void setText(const Ref<Text>& t, int value) {
    if (t) t->text = std::to_string(value);
}
const char* const kInvalidPlayScreen = "Invalid argument in Play Screen Dialogue";
} // namespace

// ---- start-up and every frame -------------------------------------------------------------------

void MainMenuScript::Start() {
    Engine& e = engine();
    PrefsStore& store = e.store();
    CustomAnalytics::LevelIsStarted(e, gameObject().scene().buildIndex());
    paint(glm::vec4(1.f));
    // Both advert flags start cleared on entry to the menu; CallVideoAds raises the first one
    // again when a coin video is requested.
    store.SetInt("adss_rewardVideo", 0);
    store.SetInt("adss_gameover", 0);
    orbitScript = gameObject().GetComponent<OrbitCamera>();
    activate_change_camera = true;
    // Time runs at normal speed in the menu, whatever scale was in force when the scene opened.
    e.time().timeScale = 1.f;
    currentState = MainMenuState::PlayScreen;
    vehicleCounter = 0;
    // "FirstTime" marks that the sound and music keys have been written. Without it the defaults
    // are stored first, so both branches leave the two status fields equal to the store.
    if (store.HasKey("FirstTime")) {
        soundStatus = store.GetInt("Sound");
        musicStatus = store.GetInt("Music");
    } else {
        store.SetInt("FirstTime", 1);
        store.SetInt("Sound", ON);
        store.SetInt("Music", ON);
        // Starting progress and 5000 coins are given only when fewer than two levels are recorded.
        // A store with "LevelsCleared" at 7 but no "FirstTime" keeps its level count and its cash.
        if (store.GetInt("LevelsCleared") < 2) {
            store.SetInt("LevelsCleared", 1);
            store.SetInt("Cash", 5000);
        }
        soundStatus = ON;
        musicStatus = ON;
    }
    // The stored scheme is shown without raising the dropdown's change event, since nothing has
    // been chosen yet.
    if (controlsSelection) controlsSelection->SetValueWithoutNotify(store.GetInt("Controls_Type"));
}

void MainMenuScript::Update() {
    Engine& e = engine();
    PrefsStore& store = e.store();
    setText(cashPlaceHolder, store.GetInt("Cash"));
    AudioSource* audio = gameObject().GetComponent<AudioSource>();
    // The reward is paid by polling: a "rewarded" value of 1 adds 1000 coins, and clearing it in
    // the same pass stops the next frame from paying again. The cash label was set above, so it
    // shows the new total one frame later.
    if (store.GetInt("rewarded") == 1) {
        const int cash = store.GetInt("Cash") + 1000;
        store.SetInt("Cash", cash);
        e.log().line("inside Update" + std::to_string(cash));
        if (audio) audio->volume = 1.f;
        store.SetInt("rewarded", 0);
        videoResultsSeen_ = -1;
    } else if (videoResultsSeen_ >= 0) {
        // A video that was skipped or failed pays nothing, but the menu's sound comes back.
        const AdvertService* ads = e.service<AdvertService>();
        // A result count above the one noted in CallVideoAds means this video has reported.
        // Waiting for showing() to end as well keeps the menu silent until the advert is gone.
        if (ads && int(ads->results().size()) > videoResultsSeen_ && !ads->showing()) {
            if (audio) audio->volume = 1.f;
            videoResultsSeen_ = -1;
        }
    }
    if (backPressed(e)) {
        switch (currentState) {
        case MainMenuState::PlayScreen: AppServices::of(e).Quit(); break;
        case MainMenuState::SettingsScreen:
            showScreen(MainMenuState::PlayScreen, settingsScreenCanvas, playScreenCanvas);
            break;
        case MainMenuState::LevelSelectionScreen:
            showScreen(MainMenuState::PlayScreen, levelScreenCanvas, playScreenCanvas);
            break;
        case MainMenuState::VehicleSelectionScreen:
            // Out of the free view first, so the level screen does not come back over an orbit.
            if (!activate_change_camera) change_camera();
            // This must come after change_camera, which turns the vehicle canvas back on;
            // showScreen then hides it. In the other order both canvases would be left visible.
            showScreen(MainMenuState::LevelSelectionScreen, vehicleSelectionCanvas, levelScreenCanvas);
            break;
        // Back does nothing during a load, so the menu cannot move to another screen while a level
        // is on its way.
        case MainMenuState::LoadingScreen: break;
        }
    }
    // Dropping the refused load first also keeps the loading bar step below from running on it,
    // and leaves the vehicle screen free to start another.
    if (loading_ && loading_->refused) {
        // The level's file is broken (the reason is in the log): back to where it was chosen.
        loading_.reset();
        e.log().line("MainMenuScript: level scene " + std::to_string(store.GetInt("LoadLevel")) +
                     " could not be opened; back to the vehicle screen");
        showScreen(MainMenuState::VehicleSelectionScreen, loadingScrenCanvas, vehicleSelectionCanvas);
    }
    if (loading_ && loadingBar) {
        // The load reports only whether it is done: ease towards nine tenths until it is.
        const float k = 1.f - std::exp(-4.f * e.time().unscaledDeltaTime);
        loadingBar->fillAmount = loading_->isDone ? 1.f : loadingBar->fillAmount + (0.9f - loadingBar->fillAmount) * k;
    }
    // The flag defaults to true, so unless a bound value clears it the first frame stores 40
    // cleared levels, replacing the count Start may have written. updateLevels then moves
    // selectedLevel to 39.
    if (unlockLevelOnce) {
        unlockLevelOnce = false;
        store.SetInt("LevelsCleared", kLevelCount);
        updateLevels();
    }
}

// The state and both canvases change together here, because the Back handling in Update trusts
// currentState to match what is visible.
void MainMenuScript::showScreen(MainMenuState state, const Ref<GameObject>& from, const Ref<GameObject>& to) {
    currentState = state;
    setActive(from, false);
    setActive(to, true);
}

void MainMenuScript::buttonClick() {
    if (AudioSource* audio = gameObject().GetComponent<AudioSource>(); audio && click) audio->PlayOneShot(click);
}

// Preselects from stored progress, replacing any earlier choice: 40 cleared gives selectedLevel
// 39, which levelScreenOption(0) would store as "LoadLevel" 40.
void MainMenuScript::updateLevels() {
    const int cleared = engine().store().GetInt("LevelsCleared");
    engine().log().line("lavels cleared" + std::to_string(cleared));
    selectedLevel = cleared - 1;
}

// ---- the play screen and the settings --------------------------------------------------------------

void MainMenuScript::playScreenOptions(int option) {
    buttonClick();
    AppServices& app = AppServices::of(engine());
    switch (option) {
    case 0: app.OpenURL(socialPageLink); break;
    case 1: app.OpenURL(shareLink); break;
    case 2: {
        showScreen(MainMenuState::SettingsScreen, playScreenCanvas, settingsScreenCanvas);
        // A stored value that is neither ON nor OFF has no marker to show.
        auto mark = [](const std::vector<Ref<GameObject>>& markers, int status) {
            if (status >= 0 && size_t(status) < markers.size()) setActive(markers[size_t(status)], true);
        };
        // The markers are indexed by status, with ON at 0 and OFF at 1, so a muted sound shows
        // soundOnOff[1]. The other marker is left as it was.
        mark(soundOnOff, soundStatus);
        mark(musicOnOff, musicStatus);
        break;
    }
    case 3: app.OpenURL(developerPageLink); break;
    case 4:
        currentState = MainMenuState::LevelSelectionScreen;
        // The default level is set on entering the level screen, so a later pick through
        // selectLevel or ModeSelection replaces it.
        updateLevels();
        setActive(playScreenCanvas, false);
        setActive(levelScreenCanvas, true);
        break;
    case 5:
    case 6: app.OpenURL(""); break;
    default: engine().log().line(kInvalidPlayScreen); break;
    }
}

void MainMenuScript::switchSetting(const char* key, int& status, const std::vector<Ref<GameObject>>& markers) {
    PrefsStore& store = engine().store();
    // ON is 0 and OFF is 1, so a nonzero stored value means the setting is off and this call turns
    // it on. A stored 1 becomes 0 and the "off" marker is hidden; a stored 0 becomes 1 and the
    // marker appears.
    const bool nowOn = store.GetInt(key) != 0;
    store.SetInt(key, nowOn ? ON : OFF);
    status = nowOn ? ON : OFF;
    // The "off" marker covers the "on" one; the "on" marker is never hidden.
    if (size_t(OFF) < markers.size()) setActive(markers[size_t(OFF)], !nowOn);
}

void MainMenuScript::switchSoundStatus() { switchSetting("Sound", soundStatus, soundOnOff); }
void MainMenuScript::switchMusicStatus() { switchSetting("Music", musicStatus, musicOnOff); }

void MainMenuScript::setting_back() { showScreen(MainMenuState::PlayScreen, settingsScreenCanvas, playScreenCanvas); }

// ---- levels and vehicles ------------------------------------------------------------------------

void MainMenuScript::levelScreenOption(int option) {
    buttonClick();
    switch (option) {
    case 1: showScreen(MainMenuState::PlayScreen, levelScreenCanvas, playScreenCanvas); break;
    case 0:
        // "LoadLevel" is a scene index, one above selectedLevel. It is stored now because
        // startLevel reads it from the store and not from the field.
        engine().store().SetInt("LoadLevel", selectedLevel + 1);
        showScreen(MainMenuState::VehicleSelectionScreen, levelScreenCanvas, vehicleSelectionCanvas);
        // The labels are refreshed for the current vehicle, since showVehicle runs only when the
        // player steps to another one.
        updateVehicleName(vehicleCounter);
        updateCashOptions(vehicleCounter);
        break;
    default: engine().log().line("Invalid entry in level screen options"); break;
    }
}

void MainMenuScript::selectLevel(int clickedLevel) { selectedLevel = clickedLevel; }

void MainMenuScript::carSelectionOptions(int option) {
    buttonClick();
    const int count = int(vehicles.size());
    switch (option) {
    case 0: showScreen(MainMenuState::LevelSelectionScreen, vehicleSelectionCanvas, levelScreenCanvas); break;
    case 1: startLevel(); break;
    case 2:
        // Stepping wraps at both ends: with five vehicles, going back from 0 gives 4 and going
        // forward from 4 gives 0. An empty catalogue is skipped because showVehicle indexes the
        // list.
        if (count > 0) showVehicle(vehicleCounter <= 0 ? count - 1 : vehicleCounter - 1);
        break;
    case 3:
        if (count > 0) showVehicle(vehicleCounter >= count - 1 ? 0 : vehicleCounter + 1);
        break;
    // These options are accepted with the click sound and nothing more, which keeps them out of
    // the invalid argument log.
    case 4:
    case 5:
    case 6: break;
    default: engine().log().line(kInvalidPlayScreen); break;
    }
}

// The new index must be valid, as it is used unchecked; the old one is checked because
// vehicleCounter is also a bound field. Hiding comes before showing, so a catalogue of one ends
// with its vehicle visible.
void MainMenuScript::showVehicle(int veh) {
    if (vehicleCounter >= 0 && size_t(vehicleCounter) < vehicles.size())
        setActive(vehicles[size_t(vehicleCounter)].VehicleObject, false);
    vehicleCounter = veh;
    setActive(vehicles[size_t(veh)].VehicleObject, true);
    updateVehicleName(veh);
    updateCashOptions(veh);
}

void MainMenuScript::updateVehicleName(int veh) {
    if (vehicleNameText && veh >= 0 && size_t(veh) < vehicles.size())
        vehicleNameText->text = vehicles[size_t(veh)].NameOfVeh;
}

void MainMenuScript::updateCashOptions(int veh) {
    if (veh >= 0 && size_t(veh) < vehicles.size()) setText(vehiclePricePlaceHolder, vehicles[size_t(veh)].PriceOfVeh);
    setText(cashPlaceHolder, engine().store().GetInt("Cash"));
}

void MainMenuScript::startLevel() {
    Engine& e = engine();
    PrefsStore& store = e.store();
    const int level = store.GetInt("LoadLevel");
    // The scene is looked up before any canvas changes, so an unknown level never reaches the
    // loading screen.
    if (!e.scenes().entry(level)) {
        // The choice is kept, but a level this build does not have leaves the player in the menu.
        store.SetInt("SelectedVehicle", vehicleCounter);
        e.log().line("MainMenuScript: level scene " + std::to_string(level) +
                     " is not in this build's scene plan; staying on the vehicle screen");
        return;
    }
    showScreen(MainMenuState::LoadingScreen, vehicleSelectionCanvas, loadingScrenCanvas);
    store.SetInt("SelectedVehicle", vehicleCounter);
    // The index reported is that of the menu scene being left, not of the level about to load.
    if (CustomAnalytics* analytics = CustomAnalytics::Instance(e))
        analytics->LevelisComplete(gameObject().scene().buildIndex());
    // A refused load can leave the bar partly filled, so each attempt starts it from empty.
    if (loadingBar) loadingBar->fillAmount = 0.f;
    // Keeping the handle is what lets Update follow the load and return to the vehicle screen if
    // it is refused.
    loading_ = e.scenes().LoadSceneAsync(level);
}

// ---- colour, camera and the coin video --------------------------------------------------------------

void MainMenuScript::paint(const glm::vec4& color) {
    // Every catalogue vehicle with a material is painted, not just the visible one, so the colour
    // stays the same while stepping through them.
    for (const VehicleProps& v : vehicles)
        if (v.BusMat) v.BusMat->paint(color);
}

void MainMenuScript::ModifyColorMenu() {
    buttonClick();
    engine().log().line(std::to_string(colorCount));
    // Counting up before the switch makes the cycle red, white, green, grey, blue. Blue resets the
    // count to 0, so the next press gives red again.
    ++colorCount;
    switch (colorCount) {
    case 1: paint({1.f, 0.f, 0.f, 1.f}); break;
    case 2: paint({1.f, 1.f, 1.f, 1.f}); break;
    case 3: paint({0.f, 1.f, 0.f, 1.f}); break;
    case 4: paint({0.5f, 0.5f, 0.5f, 1.f}); break;
    case 5:
        paint({0.f, 0.f, 1.f, 1.f});
        colorCount = 0;
        break;
    default: engine().log().line(kInvalidPlayScreen); break;
    }
}

// Toggles between the fixed and the free view; activate_change_camera is true while the view is
// fixed. currentState stays at the vehicle screen throughout, so Back has to test this flag to
// know that an orbit is running.
void MainMenuScript::change_camera() {
    if (activate_change_camera) {
        if (orbitScript) orbitScript->setEnabled(true);
        activate_change_camera = false;
        setActive(vehicleSelectionCanvas, false);
        setActive(orbitViewControls, true);
    } else {
        if (orbitScript) orbitScript->setEnabled(false);
        activate_change_camera = true;
        // Orbiting may have moved the camera, so it is put back at the configured position and
        // angles, after the orbit script has been disabled.
        if (camera) camera->transform().setPositionAndRotation(pos, quatFromEulerDegrees(rot));
        setActive(vehicleSelectionCanvas, true);
        setActive(orbitViewControls, false);
    }
}

// Pays nothing itself: it raises the request flag, marks the reward as the menu's and mutes the
// menu. The coins come from Update once "rewarded" reads 1.
void MainMenuScript::CallVideoAds() {
    Engine& e = engine();
    if (AppServices::of(e).internetReachability() != NetworkReachability::NotReachable) {
        e.store().SetInt("adss_rewardVideo", 1);
        if (AdManager* ads = AdManager::Instance(e)) ads->rewardedAdsType = RewardedAdsType::MenuReward;
        if (AudioSource* audio = gameObject().GetComponent<AudioSource>()) audio->volume = 0.f;
        const AdvertService* service = e.service<AdvertService>();
        // Results already delivered must not count as an answer: with three in the list, Update
        // waits for a fourth. Without a service, -1 means no result is awaited.
        videoResultsSeen_ = service ? int(service->results().size()) : -1;
        e.log().line("Cash is added");
    } else {
        setActive(NoInternetCanvas, true);
        // The string is the name bind registers for this method, so the two have to change
        // together.
        Invoke("disableNoInternetPanel", 2.f);
    }
}

void MainMenuScript::disableNoInternetPanel() { setActive(NoInternetCanvas, false); }

void MainMenuScript::ChangeControlType(int controlsType) { engine().store().SetInt("Controls_Type", controlsType); }

} // namespace cl
