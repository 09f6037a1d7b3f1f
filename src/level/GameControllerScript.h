#pragma once
#include <memory>
#include <string>
#include <vector>

#include "level/GameState.h"
#include "level/InstPoint.h"
#include "level/VehicleAllArray.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioClip;
class AudioSource;
class Button;
class Dropdown;
class FlyThrough;
class Image;
class LevelClear;
class LightController;
class PointsController;
class Text;
class VehicleController;

// The level controller: one per level scene. It owns the level's state machine, the timer, pause,
// game over, the hand-over to the level-clear panel and to cutscenes, the player's vehicle and
// its steering scheme, the sound switches and the prompts shown while parking.
class GameControllerScript : public Component {
public:
    // Level rules.
    VehicleType RequiredVehicleInLevel = VehicleType::Root;
    int levelTimer = 360;
    int LevelCompleteScore = 5000;
    int cutSceneSubsTime = 0;
    int engineButton = 5;
    bool DontLoadENV = false;
    // Vehicle and camera.
    Ref<GameObject> playerRef;
    std::vector<VehicleAllArray> truckArray;
    Ref<InstPoint> instPoint;
    Ref<GameObject> cameraObj;
    Ref<GameObject> _flythrough;  // optional fly-through path player
    // On-screen controls.
    std::vector<Ref<GameObject>> controls;
    Ref<Dropdown> _controlsSelection;
    std::string _textureForSteering;
    // Panels.
    std::vector<Ref<GameObject>> objectiveElements;
    Ref<GameObject> pauseDialogue, controlDialogue, levelClearDialogue, gameOverDialogue, Loadingcanvas,
        NoInternetCanvas, rewindcanvas, watchvideo;
    // Heads-up display.
    Ref<Text> gameTime;
    Ref<Image> GameTimerFill;
    glm::vec4 Green{0.f, 1.f, 0.f, 1.f}, Orange{1.f, 0.55f, 0.f, 1.f}, Red{1.f, 0.f, 0.f, 1.f};
    Ref<Text> ImmedFeedback;
    Ref<GameObject> FullLightsImage, LeftIndImage, RightIndImage, DoubleIndImage, parkingImage, reverseParkingShow;
    // Audio.
    Ref<AudioSource> bgMusic;
    std::shared_ptr<AudioClip> winningSound;
    Ref<AudioSource> instructions;
    Ref<AudioSource> RewindMusic;
    // Companions.
    Ref<cl::LevelClear> _levClear;
    Ref<PointsController> _pointsController;
    // Rewind widgets.
    Ref<GameObject> rewindbutton, stoprewindbutton;
    Ref<Button> RewindDuringGO;
    Ref<Text> RewindCountLeft;
    Ref<GameObject> RewindGreen, RewindOrange, RewindRed;

    // Run time.
    GameState currentState = GameState::isObjective;
    float presentLevelTimer = 0.f;
    std::string levelTime;
    int typeOfControl = 0;
    Ref<LightController> playerLights;
    bool activate_bgMusic = false;
    bool WiperMoment = false;
    bool rewindinprogress = false;
    int count = 2;
    std::string EnvironmentName = "42_Environment";

    static void bind(Binder<GameControllerScript>& b);

    void Awake() override;
    void Start() override;
    void Update() override;
    // Sent to the background or out of focus: a level in play pauses as the pause button would.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // The level index N: this scene's build index.
    int levelIndex() const;

    void pauseGame();
    void pauseElements(int action);
    void levelClearMenu(int action);
    void gameOverMenu(int action);
    void gameOver();
    void LevelClear();
    void CutScene(bool on);
    void skipCutScene();
    void controlSelectionFunction();
    void selectControls(int unused);
    void toggleEngine();
    void ChangeControlType(int controlsType);
    void ControlsOnOff(bool on);
    void ImmedFeedbackSystem(const std::string& text);
    void TurnOffIndicator();
    void leftInd();
    void rightInd();
    void doubleInd();
    void frontLights();
    void playSound(int soundToPlay);
    void StartParking();
    void StopParking();
    void ShowHideReverseParkingImprompt(bool on);
    void ChangeSoundStatus(bool on);
    void ChangeMusicStatus(bool on);
    void ChangeSoundVolume(float v);
    void ChangeMusicVolume(float v);
    void instPlayer(int index);
    void SetUpPointsController();
    void RewindUI();
    // The rewind flow (GameControllerRewind.cpp).
    void rewindcavasfunction();
    void rewindStart();
    void rewindStop();
    void watchads();
    void StopRewindMusic();
    void BannerOff();

    // Delayed calls by name.
    void CloseLoadingScr();
    void UpdateTime();
    void BgMusic();
    void PlayMusic();

    VehicleController* vehicle() const;
    FlyThrough* flythrough() const;

private:
    void switchToPlayMode();
    void applyControlScheme(int scheme);
    // The steer-left and steer-right buttons show in the buttons scheme only: the on-screen
    // wheel takes their place, and tilt needs none (keys and a stick still steer in both).
    void showSteeringButtons();
    void ResetPointsScore();
    void setMasterVolume(float v);
    void loadLevel(int index, bool showLoading);

    float volumeBeforePause_ = -1.f;
    // What the pause interrupted, so resuming returns to exactly that: the state, the time scale
    // (an open rewind offer stays frozen) and, outside play, which controls were showing.
    GameState stateBeforePause_ = GameState::isGamePlay;
    float timeScaleBeforePause_ = 1.f;
    std::vector<bool> controlsBeforePause_;
    std::string wheelPictureBeforePause_;
};

} // namespace cl
