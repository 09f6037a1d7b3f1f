// The main menu on the shipped menu scene, reached through the start scene as every launch is.
#include <gtest/gtest.h>

#include "app/runner/UiCommands.h"
#include "level/GameControllerScript.h"
#include "menus/MainMenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/AdvertService.h"
#include "platform/sdk/AppServices.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/OrbitCamera.h"
#include "services/AdManager.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {

// Logged for a bad option on the play screen and also for one on the vehicle screen, so finding it
// in the log does not tell which call wrote it.
const char* const kInvalidOption = "Invalid argument in Play Screen Dialogue";

class Menu : public test::GameSession {
protected:
    MainMenuScript& menu() { return *component<MainMenuScript>("MainMenu"); }
    MainMenuState state() { return menu().currentState; }
    // Clicks through clickWidget, which can refuse and give the reason in why, so a widget that
    // cannot be clicked fails the test with its path. The frame afterwards lets the menu act on
    // the click.
    void click(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        std::string why;
        ASSERT_TRUE(clickWidget(e(), *o, why)) << path << ": " << why;
        frames(1);
    }
    // The key is queued as input, so a frame has to run before the menu's state is read.
    void back() {
        e().input().tapKey("Escape");
        frames(1);
    }
    std::string text(const std::string& path) { return component<Text>(path)->text; }
    // Has to start on the play screen. Choosing Level1 stores the level to load but does not open
    // it; that waits for the Drive button.
    void toVehicleScreen() {
        click("Canvas/PlayScreen/Play");
        click("Canvas/LevelSelectionScreen/LearningMode");
        click("Canvas/LevelSelectionScreen/CampaignModePanel/Level1");
        ASSERT_EQ(state(), MainMenuState::VehicleSelectionScreen);
    }
    // The display model of catalogue entry v.
    bool showing(int v) { return menu().vehicles[size_t(v)].VehicleObject->activeSelf(); }
};

// The fields up to music describe the store before the launch, and the want fields what the menu
// must have made of it.
struct FirstRunCase {
    const char* name;
    bool firstTimeStored;
    int levelsCleared, cash, sound, music;
    int wantCash, wantSound, wantMusic;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FirstRunCase& c, std::ostream* os) { *os << c.name; }

class MenuFirstRun : public Menu, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(MenuFirstRun, SettlesTheStartingValues) {
    const FirstRunCase& c = GetParam();
    // The callback fills the store before the menu scene starts, so the menu's start code meets
    // these values as if left by an earlier run.
    openThroughStart([&](PrefsStore& s) {
        if (c.firstTimeStored) s.SetInt("FirstTime", 1);
        s.SetInt("LevelsCleared", c.levelsCleared);
        s.SetInt("Cash", c.cash);
        s.SetInt("Sound", c.sound);
        s.SetInt("Music", c.music);
    });
    EXPECT_EQ(store().GetInt("FirstTime"), 1);
    EXPECT_EQ(store().GetInt("Cash"), c.wantCash);
    EXPECT_EQ(store().GetInt("Sound"), c.wantSound);
    EXPECT_EQ(store().GetInt("Music"), c.wantMusic);
    EXPECT_EQ(menu().soundStatus, c.wantSound);
    EXPECT_EQ(menu().musicStatus, c.wantMusic);
    // Every level opens on the first frame; the level screen's default is the last but one.
    EXPECT_EQ(store().GetInt("LevelsCleared"), 40);
    EXPECT_EQ(menu().selectedLevel, 39);
    EXPECT_TRUE(e().log().contains("lavels cleared40"));
    EXPECT_EQ(text("Canvas/Coins/Cash"), std::to_string(c.wantCash));
}

// Without "FirstTime", a store with no progress gets 5000 cash, while one with progress keeps its
// 123; both have sound and music set to 0. With "FirstTime" stored, cash 777, sound 1 and music 0
// stay as they are. In each case the count of cleared levels ends at 40, whatever was stored.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuFirstRun,
    ::testing::Values(FirstRunCase{"FreshInstall", false, 0, 0, 1, 1, 5000, 0, 0},
                      FirstRunCase{"FirstRunFindsProgress", false, 2, 123, 1, 1, 123, 0, 0},
                      FirstRunCase{"LaterRunKeepsEverything", true, 5, 777, 1, 0, 777, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, StartClearsAdvertRequestsAndTimeScale) {
    // Both requests are set beforehand, so the zeros below show that the menu cleared them and not
    // that they were simply absent.
    openThroughStart([](PrefsStore& s) {
        s.SetInt("adss_rewardVideo", 1);
        s.SetInt("adss_gameover", 1);
    });
    EXPECT_EQ(store().GetInt("adss_rewardVideo"), 0);
    EXPECT_EQ(store().GetInt("adss_gameover"), 0);
    EXPECT_EQ(e().time().timeScale, 1.f);
    EXPECT_EQ(state(), MainMenuState::PlayScreen);
    EXPECT_TRUE(active("Canvas/PlayScreen"));
}

TEST_F(Menu, ARewardLeftInTheStoreIsPaidOnTheFirstFrame) {
    openThroughStart([](PrefsStore& s) {
        // Marks this as a later run, which keeps the first-run setup away from the cash. The
        // waiting reward then adds 1000 to 5000 and is reset to 0, so the next frame does not pay
        // it again.
        s.SetInt("FirstTime", 1);
        s.SetInt("Cash", 5000);
        s.SetInt("rewarded", 1);
    });
    EXPECT_EQ(store().GetInt("Cash"), 6000);
    EXPECT_EQ(store().GetInt("rewarded"), 0);
    EXPECT_TRUE(e().log().contains("inside Update6000"));
    // The store is already right at this point; the label is compared after one more frame.
    frames(1);
    EXPECT_EQ(text("Canvas/Coins/Cash"), "6000");
}

TEST_F(Menu, BackKeyWalksBackAndQuitsFromThePlayScreen) {
    openThroughStart();
    click("Canvas/PlayScreen/Settings");
    EXPECT_EQ(state(), MainMenuState::SettingsScreen);
    back();
    EXPECT_EQ(state(), MainMenuState::PlayScreen);
    EXPECT_TRUE(active("Canvas/PlayScreen"));
    EXPECT_FALSE(active("Canvas/SettingsScreen"));
    toVehicleScreen();
    back();
    EXPECT_EQ(state(), MainMenuState::LevelSelectionScreen);
    EXPECT_TRUE(active("Canvas/LevelSelectionScreen"));
    EXPECT_FALSE(active("Canvas/VehicleSelectionScreen"));
    back();
    EXPECT_EQ(state(), MainMenuState::PlayScreen);
    EXPECT_FALSE(active("Canvas/LevelSelectionScreen"));
    // The key press that returned to the play screen must not quit as well. Quitting takes another
    // press made on that screen.
    EXPECT_FALSE(e().quitRequested());
    back();
    EXPECT_TRUE(e().quitRequested());
}

TEST_F(Menu, BackKeyIsIgnoredWhileLoading) {
    openThroughStart();
    // Sets the state directly, without starting a load, so nothing but the key could change it
    // during the frame.
    menu().currentState = MainMenuState::LoadingScreen;
    back();
    EXPECT_EQ(state(), MainMenuState::LoadingScreen);
    EXPECT_FALSE(e().quitRequested());
}

TEST_F(Menu, VehicleCatalogueWrapsBothWaysAndKeepsItsLabels) {
    openThroughStart();
    toVehicleScreen();
    EXPECT_EQ(text("Canvas/VehicleSelectionScreen/VehicleName"), "City Coach");
    EXPECT_EQ(text("Canvas/VehicleSelectionScreen/Price"), "5000");
    // The catalogue has three entries here: going back from 0 wraps to 2, and the next step
    // forward wraps to 0 again. One more step leaves 1 selected for the return visit below.
    click("Canvas/VehicleSelectionScreen/Previous");
    EXPECT_EQ(menu().vehicleCounter, 2);
    EXPECT_TRUE(showing(2));
    EXPECT_FALSE(showing(0));
    EXPECT_EQ(text("Canvas/VehicleSelectionScreen/VehicleName"), "Double Decker");
    EXPECT_EQ(text("Canvas/VehicleSelectionScreen/Price"), "25000");
    click("Canvas/VehicleSelectionScreen/Next");
    EXPECT_EQ(menu().vehicleCounter, 0);
    EXPECT_TRUE(showing(0));
    EXPECT_FALSE(showing(2));
    click("Canvas/VehicleSelectionScreen/Next");
    // Away to the level screen and back: the same coach, its own labels.
    click("Canvas/VehicleSelectionScreen/Back");
    EXPECT_EQ(state(), MainMenuState::LevelSelectionScreen);
    // Goes forward to the vehicle screen again without choosing a level anew. The counter, the
    // model and the labels must still agree on entry 1.
    menu().levelScreenOption(0);
    EXPECT_EQ(menu().vehicleCounter, 1);
    EXPECT_TRUE(showing(1));
    EXPECT_EQ(text("Canvas/VehicleSelectionScreen/VehicleName"), "Tour Coach");
    EXPECT_EQ(text("Canvas/VehicleSelectionScreen/Price"), "15000");
}

TEST_F(Menu, AOneVehicleCatalogueStaysOnIt) {
    openThroughStart();
    // Cut down before the vehicle screen opens. Index 0 is then the one valid entry, so options 2
    // and 3 must both leave the counter there rather than run past the end.
    menu().vehicles.resize(1);
    toVehicleScreen();
    menu().carSelectionOptions(2);
    EXPECT_EQ(menu().vehicleCounter, 0);
    menu().carSelectionOptions(3);
    EXPECT_EQ(menu().vehicleCounter, 0);
    EXPECT_TRUE(showing(0));
}

TEST_F(Menu, ColoursCycleThroughEveryBodyAndReachTheLevel) {
    openThroughStart();
    const glm::vec4 red{1, 0, 0, 1}, white{1, 1, 1, 1}, green{0, 1, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1}, blue{0, 0, 1, 1};
    for (const auto& v : menu().vehicles) EXPECT_EQ(v.BusMat->color(), white);
    // The list holds five colours, and the sixth call starts over with red. The counter therefore
    // ends at 1, not 6. White is both the starting colour and the second in the cycle.
    for (const glm::vec4& want : {red, white, green, grey, blue, red}) {
        menu().ModifyColorMenu();
        for (const auto& v : menu().vehicles) EXPECT_EQ(v.BusMat->color(), want);
    }
    EXPECT_EQ(menu().colorCount, 1);
    // The display model wears it.
    const auto* body = menu().vehicles[0].VehicleObject->GetComponent<MeshRenderer>();
    // Asks the renderer for the colour it draws with, which shows that the model really uses the
    // material that was recoloured.
    EXPECT_EQ(body->drawColor(), red);
    // So does the coach the level spawns.
    store().SetInt("SelectedVehicle", 2);
    e().scenes().LoadScene(2);
    frames(2);
    const GameObject* player = component<GameControllerScript>("GameController")->playerRef.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetComponent<MeshRenderer>()->drawColor(), red);
    // The next menu visit starts white again.
    e().scenes().LoadScene(1);
    frames(2);
    EXPECT_EQ(menu().vehicles[0].BusMat->color(), white);
    EXPECT_EQ(menu().colorCount, 0);
}

TEST_F(Menu, OptionsOutsideTheListAreLoggedAndChangeNothing) {
    openThroughStart();
    menu().playScreenOptions(9);
    EXPECT_TRUE(e().log().contains(kInvalidOption));
    EXPECT_EQ(state(), MainMenuState::PlayScreen);
    menu().levelScreenOption(5);
    EXPECT_TRUE(e().log().contains("Invalid entry in level screen options"));
    EXPECT_FALSE(store().HasKey("LoadLevel"));
    // The play screen call above has already logged this same text, so a plain search would pass
    // without the new call. The growing line count and the last line show that this call logged
    // it.
    const size_t lines = e().log().lines().size();
    menu().carSelectionOptions(-1);
    ASSERT_GT(e().log().lines().size(), lines);
    EXPECT_EQ(e().log().lines().back(), kInvalidOption);
    EXPECT_EQ(menu().vehicleCounter, 0);
}

TEST_F(Menu, PlayScreenLinksGoThroughTheApplication) {
    openThroughStart();
    // Links are recorded in the order they were opened, not by option number, so option 3 ends up
    // at index 2.
    for (int option : {0, 1, 3, 5, 6}) menu().playScreenOptions(option);
    const auto& opened = AppServices::of(e()).openedLinks();
    ASSERT_EQ(opened.size(), 3u);  // the empty links of 5 and 6 open nothing
    EXPECT_EQ(opened[0], menu().socialPageLink);
    EXPECT_EQ(opened[1], menu().shareLink);
    EXPECT_EQ(opened[2], menu().developerPageLink);
    for (const auto& link : opened) EXPECT_TRUE(AppServices::isOpenableLink(link)) << link;
}

TEST_F(Menu, SwitchesStoreTheSettingAndMoveTheOffMarker) {
    openThroughStart();
    click("Canvas/PlayScreen/Settings");
    EXPECT_TRUE(active("Canvas/SettingsScreen/SoundSwitch/On"));
    EXPECT_FALSE(active("Canvas/SettingsScreen/SoundSwitch/Off"));
    click("Canvas/SettingsScreen/SoundSwitch");
    EXPECT_EQ(store().GetInt("Sound"), MainMenuScript::OFF);
    EXPECT_EQ(menu().soundStatus, MainMenuScript::OFF);
    EXPECT_TRUE(active("Canvas/SettingsScreen/SoundSwitch/Off"));
    // Sound is switched once and ends off, while music is switched twice and ends on again, so
    // each marker is checked against a different stored value.
    click("Canvas/SettingsScreen/MusicSwitch");
    click("Canvas/SettingsScreen/MusicSwitch");
    EXPECT_EQ(store().GetInt("Music"), MainMenuScript::ON);
    EXPECT_FALSE(active("Canvas/SettingsScreen/MusicSwitch/Off"));
    EXPECT_TRUE(active("Canvas/SettingsScreen/MusicSwitch/On"));
    click("Canvas/SettingsScreen/Back");
    EXPECT_EQ(state(), MainMenuState::PlayScreen);
    // The next visit shows the stored switches.
    e().scenes().LoadScene(1);
    frames(2);
    click("Canvas/PlayScreen/Settings");
    EXPECT_TRUE(active("Canvas/SettingsScreen/SoundSwitch/Off"));
    EXPECT_FALSE(active("Canvas/SettingsScreen/MusicSwitch/Off"));
}

TEST_F(Menu, SteeringSchemeIsStoredForTheNextLevel) {
    // Stored before the launch, so the drop-down must pick the scheme up at the start. The call
    // below then has to write the new choice back.
    openThroughStart([](PrefsStore& s) { s.SetInt("Controls_Type", 2); });
    EXPECT_EQ(menu().controlsSelection->value, 2);
    menu().ChangeControlType(1);
    EXPECT_EQ(store().GetInt("Controls_Type"), 1);
}

// Level2 of the towing mode stands for scene 18, which the plan lacks. Choosing it still succeeds
// and is stored; the load is refused after Drive. The chosen vehicle is stored all the same, and
// the player must end on the vehicle screen with the loading screen hidden.
TEST_F(Menu, AMissingLevelKeepsTheMenuUsable) {
    openThroughStart();
    click("Canvas/PlayScreen/Play");
    click("Canvas/LevelSelectionScreen/TowingMode");
    click("Canvas/LevelSelectionScreen/CampaignModePanel/Level2");
    EXPECT_EQ(store().GetInt("LoadLevel"), 18);
    click("Canvas/VehicleSelectionScreen/Next");
    click("Canvas/VehicleSelectionScreen/Drive");
    frames(3);
    EXPECT_EQ(store().GetInt("SelectedVehicle"), 1);
    EXPECT_TRUE(e().log().contains(
        "MainMenuScript: level scene 18 is not in this build's scene plan; staying on the vehicle screen"));
    EXPECT_EQ(e().scenes().activeSceneIndex(), 1);
    EXPECT_EQ(state(), MainMenuState::VehicleSelectionScreen);
    EXPECT_TRUE(active("Canvas/VehicleSelectionScreen"));
    EXPECT_FALSE(active("Canvas/LoadingScreen"));
}

TEST_F(Menu, PlayShowsTheLoadingScreenUntilTheLevelOpens) {
    openThroughStart();
    toVehicleScreen();
    EXPECT_EQ(store().GetInt("LoadLevel"), 2);
    click("Canvas/VehicleSelectionScreen/Drive");
    // The click has run a single frame, and the menu must still show its loading screen then. The
    // level scene is checked three frames later.
    EXPECT_EQ(state(), MainMenuState::LoadingScreen);
    EXPECT_TRUE(active("Canvas/LoadingScreen"));
    EXPECT_EQ(store().GetInt("SelectedVehicle"), 0);
    frames(3);
    EXPECT_EQ(e().scenes().activeSceneIndex(), 2);
}

TEST_F(Menu, TheCameraButtonSwapsTheFixedViewAndTheOrbit) {
    openThroughStart();
    toVehicleScreen();
    OrbitCamera* orbit = component<OrbitCamera>("MainMenu");
    GameObject* cam = find("Camera");
    EXPECT_FALSE(orbit->enabled());
    click("Canvas/VehicleSelectionScreen/LookAround");
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FALSE(active("Canvas/VehicleSelectionScreen"));
    EXPECT_TRUE(active("Canvas/OrbitView/Done"));
    // With no input held, the orbit alone has to carry the camera more than one unit away from the
    // fixed viewpoint in menu().pos.
    frames(30);
    EXPECT_GT(glm::length(cam->transform().position() - menu().pos), 1.f);
    // The yaw is taken just before the button is pressed, so the comparison leaves out the earlier
    // drift. At 60 frames a second, 30 frames are half a second, hence half of
    // turnDegreesPerSecond.
    const float drifted = orbit->yaw;
    component<InputControl>("Canvas/OrbitView/TurnRight")->press();
    frames(30);
    EXPECT_NEAR(orbit->yaw, drifted + 0.5f * orbit->turnDegreesPerSecond, 0.5f);
    component<InputControl>("Canvas/OrbitView/TurnRight")->release();
    click("Canvas/OrbitView/Done");
    EXPECT_FALSE(orbit->enabled());
    EXPECT_TRUE(active("Canvas/VehicleSelectionScreen"));
    EXPECT_FALSE(active("Canvas/OrbitView/Done"));
    // Leaving the orbit must put the camera back at the fixed viewpoint, not where the orbit left
    // it.
    EXPECT_LT(glm::length(cam->transform().position() - menu().pos), 1e-4f);
    EXPECT_EQ(state(), MainMenuState::VehicleSelectionScreen);
    // The back key in the free view leaves it, and the vehicle screen with it.
    click("Canvas/VehicleSelectionScreen/LookAround");
    back();
    EXPECT_EQ(state(), MainMenuState::LevelSelectionScreen);
    EXPECT_FALSE(orbit->enabled());
    EXPECT_FALSE(active("Canvas/OrbitView/Done"));
    EXPECT_FALSE(active("Canvas/VehicleSelectionScreen"));
    EXPECT_TRUE(menu().activate_change_camera);
}

// The coin video: paid when watched to the end, not when skipped or failed; the menu's sound
// comes back either way.
struct VideoCase {
    const char* name;
    const char* outcome;
    int wantCash;
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }
class MenuVideo : public Menu, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(MenuVideo, PaysOnlyAFinishedVideo) {
    Settings s = settings();
    // The advert settings have to be in place before the menu opens. With no delay and a
    // one-second video, the three seconds run below are enough for the outcome to arrive.
    s.adOutcome = GetParam().outcome;
    s.adReadyDelay = 0.f;
    s.adVideoSeconds = 1.f;
    openThroughStart(s);
    AudioSource* audio = component<AudioSource>("MainMenu");
    click("Canvas/PlayScreen/CoinVideo");
    // This line is logged on the click, also in the cases where the video is then skipped or
    // fails, so it does not prove a payment. The cash check does: 5000 from the fresh store, plus
    // 1000 for a finished video.
    EXPECT_TRUE(e().log().contains("Cash is added"));
    EXPECT_EQ(AdManager::Instance(e())->rewardedAdsType, RewardedAdsType::MenuReward);
    EXPECT_EQ(audio->volume, 0.f);
    seconds(3);
    EXPECT_EQ(store().GetInt("Cash"), GetParam().wantCash);
    EXPECT_EQ(store().GetInt("rewarded"), 0);
    EXPECT_EQ(audio->volume, 1.f);
}

// The outcome texts go into the session settings as they are, while the names become part of the
// test names.
INSTANTIATE_TEST_SUITE_P(Menu, MenuVideo,
                         ::testing::Values(VideoCase{"Finished", "finish", 6000}, VideoCase{"Skipped", "skip", 5000},
                                           VideoCase{"Failed", "fail", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, NoInternetShowsItsPanelForTwoSecondsAndAsksForNothing) {
    Settings s = settings();
    s.reachable = false;
    openThroughStart(s);
    menu().CallVideoAds();
    frames(1);
    EXPECT_TRUE(active("Canvas/NoInternet"));
    EXPECT_EQ(store().GetInt("adss_rewardVideo"), 0);
    EXPECT_FALSE(e().log().contains("Cash is added"));
    // One frame and 1.9 s stay just under the two seconds, and another 0.2 s goes past them, so
    // the panel has to close between the two checks.
    seconds(1.9);
    EXPECT_TRUE(active("Canvas/NoInternet"));
    seconds(0.2);
    EXPECT_FALSE(active("Canvas/NoInternet"));
}

} // namespace
