/*
 * Runs a level as a state machine held in currentState. Start spawns the vehicle and opens the
 * intro in isObjective; controlSelectionFunction passes through isControlSelection and ends in
 * isWaitForStart; toggleEngine enters isGamePlay, the one state in which UpdateTime counts down.
 * LevelClear and gameOver end the level, while a pause saves what it interrupts and gives it back.
 * Several methods test currentState first, so a late timer or a second press does nothing. The
 * controls list is addressed by index, so its authored order matters throughout. Settings, scores
 * and progress go to the PrefsStore.
 */
#include "level/GameControllerScript.h"

#include <charconv>
#include <cmath>

#include "level/LevelClear.h"
#include "level/PointsController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/FlyThrough.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/VelkCamManager.h"
#include "services/CustomAnalytics.h"
#include "signalling/LightController.h"

namespace cl {

// Run-time state is bound along with the authored references. Start overwrites currentState,
// presentLevelTimer and WiperMoment, whereas count keeps its bound value.
void GameControllerScript::bind(Binder<GameControllerScript>& b) {
    b.field("RequiredVehicleInLevel", &GameControllerScript::RequiredVehicleInLevel)
        .field("levelTimer", &GameControllerScript::levelTimer)
        .field("LevelCompleteScore", &GameControllerScript::LevelCompleteScore)
        .field("cutSceneSubsTime", &GameControllerScript::cutSceneSubsTime)
        .field("engineButton", &GameControllerScript::engineButton)
        .field("DontLoadENV", &GameControllerScript::DontLoadENV)
        .field("playerRef", &GameControllerScript::playerRef)
        .field("truckArray", &GameControllerScript::truckArray)
        .field("instPoint", &GameControllerScript::instPoint)
        .field("cameraObj", &GameControllerScript::cameraObj)
        .field("_flythrough", &GameControllerScript::_flythrough)
        .field("controls", &GameControllerScript::controls)
        .field("_controlsSelection", &GameControllerScript::_controlsSelection)
        .field("_textureForSteering", &GameControllerScript::_textureForSteering)
        .field("objectiveElements", &GameControllerScript::objectiveElements)
        .field("pauseDialogue", &GameControllerScript::pauseDialogue)
        .field("controlDialogue", &GameControllerScript::controlDialogue)
        .field("levelClearDialogue", &GameControllerScript::levelClearDialogue)
        .field("gameOverDialogue", &GameControllerScript::gameOverDialogue)
        .field("Loadingcanvas", &GameControllerScript::Loadingcanvas)
        .field("NoInternetCanvas", &GameControllerScript::NoInternetCanvas)
        .field("rewindcanvas", &GameControllerScript::rewindcanvas)
        .field("watchvideo", &GameControllerScript::watchvideo)
        .field("gameTime", &GameControllerScript::gameTime)
        .field("GameTimerFill", &GameControllerScript::GameTimerFill)
        .field("Green", &GameControllerScript::Green)
        .field("Orange", &GameControllerScript::Orange)
        .field("Red", &GameControllerScript::Red)
        .field("ImmedFeedback", &GameControllerScript::ImmedFeedback)
        .field("FullLightsImage", &GameControllerScript::FullLightsImage)
        .field("LeftIndImage", &GameControllerScript::LeftIndImage)
        .field("RightIndImage", &GameControllerScript::RightIndImage)
        .field("DoubleIndImage", &GameControllerScript::DoubleIndImage)
        .field("parkingImage", &GameControllerScript::parkingImage)
        .field("reverseParkingShow", &GameControllerScript::reverseParkingShow)
        .field("bgMusic", &GameControllerScript::bgMusic)
        .field("winningSound", &GameControllerScript::winningSound)
        .field("instructions", &GameControllerScript::instructions)
        .field("RewindMusic", &GameControllerScript::RewindMusic)
        .field("_levClear", &GameControllerScript::_levClear)
        .field("_pointsController", &GameControllerScript::_pointsController)
        .field("rewindbutton", &GameControllerScript::rewindbutton)
        .field("stoprewindbutton", &GameControllerScript::stoprewindbutton)
        .field("RewindDuringGO", &GameControllerScript::RewindDuringGO)
        .field("RewindCountLeft", &GameControllerScript::RewindCountLeft)
        .field("RewindGreen", &GameControllerScript::RewindGreen)
        .field("RewindOrange", &GameControllerScript::RewindOrange)
        .field("RewindRed", &GameControllerScript::RewindRed)
        .field("currentState", &GameControllerScript::currentState)
        .field("presentLevelTimer", &GameControllerScript::presentLevelTimer)
        .field("levelTime", &GameControllerScript::levelTime)
        .field("typeOfControl", &GameControllerScript::typeOfControl)
        .field("playerLights", &GameControllerScript::playerLights)
        .field("activate_bgMusic", &GameControllerScript::activate_bgMusic)
        .field("WiperMoment", &GameControllerScript::WiperMoment)
        .field("rewindinprogress", &GameControllerScript::rewindinprogress)
        .field("count", &GameControllerScript::count)
        .field("EnvironmentName", &GameControllerScript::EnvironmentName);
    // The names this class passes to Invoke and InvokeRepeating, such as UpdateTime, PlayMusic and
    // BannerOff, are all in this list. When one is renamed, change both strings together.
    b.op("pauseGame", &GameControllerScript::pauseGame)
        .op("pauseElements", &GameControllerScript::pauseElements)
        .op("levelClearMenu", &GameControllerScript::levelClearMenu)
        .op("gameOverMenu", &GameControllerScript::gameOverMenu)
        .op("gameOver", &GameControllerScript::gameOver)
        .op("LevelClear", &GameControllerScript::LevelClear)
        .op("CutScene", &GameControllerScript::CutScene)
        .op("skipCutScene", &GameControllerScript::skipCutScene)
        .op("controlSelectionFunction", &GameControllerScript::controlSelectionFunction)
        .op("selectControls", &GameControllerScript::selectControls)
        .op("toggleEngine", &GameControllerScript::toggleEngine)
        .op("ChangeControlType", &GameControllerScript::ChangeControlType)
        .op("ControlsOnOff", &GameControllerScript::ControlsOnOff)
        .op("ImmedFeedbackSystem", &GameControllerScript::ImmedFeedbackSystem)
        .op("TurnOffIndicator", &GameControllerScript::TurnOffIndicator)
        .op("leftInd", &GameControllerScript::leftInd)
        .op("rightInd", &GameControllerScript::rightInd)
        .op("doubleInd", &GameControllerScript::doubleInd)
        .op("frontLights", &GameControllerScript::frontLights)
        .op("playSound", &GameControllerScript::playSound)
        .op("StartParking", &GameControllerScript::StartParking)
        .op("StopParking", &GameControllerScript::StopParking)
        .op("ShowHideReverseParkingImprompt", &GameControllerScript::ShowHideReverseParkingImprompt)
        .op("ChangeSoundStatus", &GameControllerScript::ChangeSoundStatus)
        .op("ChangeMusicStatus", &GameControllerScript::ChangeMusicStatus)
        .op("ChangeSoundVolume", &GameControllerScript::ChangeSoundVolume)
        .op("ChangeMusicVolume", &GameControllerScript::ChangeMusicVolume)
        .op("instPlayer", &GameControllerScript::instPlayer)
        .op("SetUpPointsController", &GameControllerScript::SetUpPointsController)
        .op("RewindUI", &GameControllerScript::RewindUI)
        .op("rewindcavasfunction", &GameControllerScript::rewindcavasfunction)
        .op("rewindStart", &GameControllerScript::rewindStart)
        .op("rewindStop", &GameControllerScript::rewindStop)
        .op("watchads", &GameControllerScript::watchads)
        .op("StopRewindMusic", &GameControllerScript::StopRewindMusic)
        .op("BannerOff", &GameControllerScript::BannerOff)
        .op("CloseLoadingScr", &GameControllerScript::CloseLoadingScr)
        .op("UpdateTime", &GameControllerScript::UpdateTime)
        .op("BgMusic", &GameControllerScript::BgMusic)
        .op("PlayMusic", &GameControllerScript::PlayMusic);
}

namespace {
void setActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// The shortest form that reads back as the same number: 359, 359.5.
std::string shortNumber(float v) {
    // to_chars writes no terminating zero, so the string is cut at r.ptr. 32 characters are more
    // than the shortest form of a float takes, which is why the error code is not looked at.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
} // namespace

// The build index serves as the level number in store keys and for loading: index + 1 is the next
// level and 0 the menu.
int GameControllerScript::levelIndex() const { return gameObject().scene().buildIndex(); }

// Looked up on each call, so it follows playerRef after instPlayer has replaced the vehicle. Null
// when there is no vehicle or it has no VehicleController; callers have to check.
VehicleController* GameControllerScript::vehicle() const {
    return playerRef ? playerRef->GetComponent<VehicleController>() : nullptr;
}

void GameControllerScript::setMasterVolume(float v) { AudioDevice::of(engine()).setMasterVolume(v); }

// ---- creation and start ---------------------------------------------------------------------

void GameControllerScript::Awake() {
    setActive(Loadingcanvas, true);
    // The loading screen comes down on a fixed timer, not on a signal from the load started below.
    Invoke("CloseLoadingScr", 3.f);
    if (!DontLoadENV) engine().scenes().LoadSceneAdditive(EnvironmentName);
}

FlyThrough* GameControllerScript::flythrough() const {
    return _flythrough ? _flythrough->GetComponent<FlyThrough>() : nullptr;
}

void GameControllerScript::CloseLoadingScr() {
    if (FlyThrough* f = flythrough()) f->StartFlyThrough(false);
    setActive(Loadingcanvas, false);
}

void GameControllerScript::Start() {
    PrefsStore& store = engine().store();
    CustomAnalytics::LevelIsStarted(engine(), levelIndex());
    if (FlyThrough* f = flythrough()) f->StartFlyThrough(false);
    ResetPointsScore();
    store.SetInt("Score_Levels", LevelCompleteScore);
    WiperMoment = false;
    if (store.GetInt("Sound") == 0 && instructions) {
        instructions->Play();
        // Timed by the length of the clip so that the music does not talk over the instructions.
        // BgMusic then adds 2 seconds of its own before anything plays.
        Invoke("BgMusic", instructions->clipLength());
    }
    // Ticks once a second from here on, but UpdateTime returns at once outside isGamePlay, so the
    // intro, a pause or a cutscene costs the player no time.
    InvokeRepeating("UpdateTime", 0.f, 1.f);
    // pauseGame sets the scale to 0 and loadLevel does not raise it, so a level restarted from the
    // pause panel gets its running time here.
    engine().time().timeScale = 1.f;
    // Ends the intro by itself after cutSceneSubsTime seconds. If the player has skipped it by
    // then, the state check in controlSelectionFunction makes this call do nothing.
    Invoke("controlSelectionFunction", float(cutSceneSubsTime));
    currentState = GameState::isObjective;
    for (const char* k : {"adss_gameover", "adss_pause", "adss_clear", "adss_chart"}) store.SetInt(k, 0);
    // Only the text FALSE mutes; anything else gives full volume.
    setMasterVolume(store.GetString("Sound") == "FALSE" ? 0.f : 1.f);
    presentLevelTimer = float(levelTimer);
    instPlayer(store.GetInt("SelectedVehicle"));
}

// The store is not tied to the scene, so tips and penalties of the previous attempt would count
// towards this one without the reset.
void GameControllerScript::ResetPointsScore() {
    engine().store().SetInt("Tip", 0);
    engine().store().SetInt("Penalty", 0);
}

void GameControllerScript::BgMusic() {
    activate_bgMusic = true;
    Invoke("PlayMusic", 2.f);
}

void GameControllerScript::PlayMusic() {
    // Both BgMusic and toggleEngine schedule this. The flag, raised by BgMusic, keeps the call
    // from toggleEngine silent while the instructions are still being played.
    if (activate_bgMusic && bgMusic) bgMusic->Play();
}

// ---- the vehicle ------------------------------------------------------------------------------

void GameControllerScript::instPlayer(int index) {
    // Chooses truckArray[index] and, in that record, the template for the kind of vehicle the
    // level asks for: index 2 with kind 1 gives truckArray[2].TowVehicle. If that is missing,
    // vehicle 0 is tried with the same kind, and if that fails too, playerRef stays what the scene
    // authored.
    Ref<GameObject> tpl;
    const int kind = int(RequiredVehicleInLevel);
    // A kind outside 0 to 3 has no slot in the record, so nothing is spawned and the authored
    // vehicle is used.
    if (kind >= 0 && kind <= 3) {
        auto pick = [&](size_t i) -> Ref<GameObject> {
            if (i >= truckArray.size()) return {};
            const VehicleAllArray& r = truckArray[i];
            // kind indexes straight into this array, so its order has to match the values of
            // RequiredVehicleInLevel.
            const Ref<GameObject>* f[] = {&r.RootVehicle, &r.TowVehicle, &r.LuggageCarrierVehicle, &r.CarCarrierVehicle};
            return *f[kind];
        };
        // A negative index becomes truckArray.size(), the first one pick refuses, and so takes the
        // same fallback as an index that is too large.
        tpl = pick(index < 0 ? truckArray.size() : size_t(index));
        if (!tpl) {
            // An index outside the catalogue or an empty record: vehicle 0's variant keeps the level playable.
            engine().log().line("instPlayer: no vehicle template for vehicle " + std::to_string(index) +
                                " and vehicle type " + std::to_string(kind) + "; spawning vehicle 0's instead");
            tpl = pick(0);
        }
        if (tpl) {
            // Without a spawn point the vehicle is placed at the world origin, unrotated.
            const Transform* at = instPoint ? &instPoint->transform() : nullptr;
            playerRef = &engine().instantiate(*tpl, at ? at->position() : glm::vec3(0.f),
                                              at ? at->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f));
        } else {
            engine().log().line("instPlayer: vehicle 0 has no template of vehicle type " + std::to_string(kind) +
                                " either; the level keeps its authored vehicle");
        }
    }
    // Done for an authored vehicle as well as a spawned one. The lights belong to the vehicle and
    // the indicator images to the level, so they can be joined only once playerRef is settled.
    // SetUpPointsController passes playerLights on and therefore has to come after this.
    playerLights = playerRef ? playerRef->GetComponent<LightController>() : nullptr;
    if (playerLights) {
        playerLights->FullLightsImage = FullLightsImage;
        playerLights->LeftIndImage = LeftIndImage;
        playerLights->RightIndImage = RightIndImage;
        playerLights->DoubleIndImage = DoubleIndImage;
    }
    SetUpPointsController();
    setActive(cameraObj, true);
}

void GameControllerScript::SetUpPointsController() {
    // The points controller is optional. It receives the same lights and feedback text as this
    // class, so call this again whenever playerLights changes.
    if (!_pointsController) return;
    _pointsController->playerLights = playerLights;
    _pointsController->_gameController = this;
    _pointsController->ImmedFeedback = ImmedFeedback;
}

// Scheme 1 is the steering wheel and 2 is tilt; any other value means the steering buttons. Both
// setters are called each time, so the scheme being left is switched off as the new one goes on.
void GameControllerScript::applyControlScheme(int s) {
    VehicleController* v = vehicle();
    if (!v) return;
    v->SetTiltSteering(s == 2);
    v->SetSteeringWheel(s == 1);
}

void GameControllerScript::ChangeControlType(int controlsType) {
    typeOfControl = controlsType;
    // Stored so that selectControls finds the choice again in the next level.
    engine().store().SetInt("Controls_Type", controlsType);
    applyControlScheme(controlsType);
    // controls[0] stands for the whole set. While it is hidden, as during a pause, the steering
    // buttons must not pop up alone; ControlsOnOff applies the new scheme when the controls
    // return.
    if (!controls.empty() && controls[0] && controls[0]->activeSelf()) showSteeringButtons();
}

void GameControllerScript::showSteeringButtons() {
    // Entries 2 and 3 are the steering buttons, which the wheel and tilt schemes replace.
    const bool buttons = typeOfControl != 1 && typeOfControl != 2;
    for (size_t i : {size_t(2), size_t(3)})
        if (i < controls.size()) setActive(controls[i], buttons);
}

// ---- the intro and the engine -----------------------------------------------------------------

void GameControllerScript::skipCutScene() { controlSelectionFunction(); }

// Reached from the timer set in Start and from skipCutScene. Whichever comes first moves the state
// on, and the other one returns here.
void GameControllerScript::controlSelectionFunction() {
    if (currentState != GameState::isObjective) return;
    currentState = GameState::isControlSelection;
    for (const auto& o : objectiveElements) setActive(o, false);
    selectControls(0);
}

// The argument is not used: the scheme comes from the store, where ChangeControlType put it.
void GameControllerScript::selectControls(int) {
    typeOfControl = engine().store().GetInt("Controls_Type");
    switchToPlayMode();
}

void GameControllerScript::switchToPlayMode() {
    if (currentState != GameState::isControlSelection) return;
    setActive(controlDialogue, false);
    // Everything goes on first, and showSteeringButtons further down then takes entries 2 and 3
    // away for wheel or tilt. In the opposite order both would stay visible.
    for (const auto& o : controls) setActive(o, true);
    // The cameras get their target here and not from the scene, because instPlayer may have
    // spawned the vehicle at run time.
    if (cameraObj && playerRef)
        if (auto* chase = cameraObj->GetComponent<ChaseCamera>())
            chase->SetTarget(&playerRef->transform(), playerRef->GetComponent<Rigidbody>());
    if (auto* cams = cameraObj ? cameraObj->GetComponent<VelkCamManager>() : nullptr) {
        cams->target = playerRef;
        cams->ChangeCamera();
    }
    applyControlScheme(typeOfControl);
    showSteeringButtons();
    // The wheel is drawn from the moment the controls first show, not only after a resume.
    if (VehicleController* v = vehicle()) v->SetSteeringWheelPicture(_textureForSteering);
    // The fly-through belongs to the intro; it is stopped once the cameras have been given the
    // vehicle.
    if (FlyThrough* f = flythrough()) f->StopFlyThrough();
    currentState = GameState::isWaitForStart;
}

void GameControllerScript::toggleEngine() {
    // The engine can only be switched on here. The state set at the end keeps a second press from
    // running the start again.
    if (currentState != GameState::isWaitForStart) return;
    if (VehicleController* v = vehicle()) {
        // A missing control yields a null input in its own slot, so the others keep their places.
        auto input = [&](size_t i) -> InputControl* {
            return i < controls.size() && controls[i] ? controls[i]->GetComponent<InputControl>() : nullptr;
        };
        // controls holds right before left; the vehicle takes left before right.
        v->SetInputs({input(0), input(1), input(3), input(2), input(4)});
        v->StartEngine(1);
        v->TakeUpMobileControls();
    }
    // The engine button is itself one of the controls. Its index is authored, so a negative or too
    // large value is skipped.
    if (engineButton >= 0 && size_t(engineButton) < controls.size()) setActive(controls[size_t(engineButton)], false);
    Invoke("PlayMusic", 2.f);
    currentState = GameState::isGamePlay;
}

void GameControllerScript::ControlsOnOff(bool on) {
    // Switching on shows the whole list, after which the entries that have to stay hidden are
    // taken off again: the steering buttons under wheel or tilt, and the engine button, whose work
    // is done. The wheel picture is held by the vehicle and not by this list, so it is handled
    // separately.
    for (const auto& o : controls) setActive(o, on);
    VehicleController* v = vehicle();
    if (on) {
        showSteeringButtons();
        if (v) v->SetSteeringWheelPicture(_textureForSteering);
        if (engineButton >= 0 && size_t(engineButton) < controls.size())
            setActive(controls[size_t(engineButton)], false);
    } else if (v) {
        v->SetSteeringWheelPicture("");
    }
}

// ---- every frame and the timer ----------------------------------------------------------------

void GameControllerScript::Update() {
    PrefsStore& store = engine().store();
    // The key works as a one-time message and is cleared once it has been read, so one reward
    // gives one rewind. count is set and not raised: from -2 it goes to 1.
    if (store.GetInt("rewarded") == 1) {
        count = 1;
        RewindUI();
        store.SetInt("rewarded", 0);
    }
    // Text for UpdateTime, which shows this string and does not format the number itself.
    levelTime = shortNumber(presentLevelTimer);
    // Escape toggles between play and pause; in the other states, such as the intro or the end
    // panels, it does nothing.
    if (engine().input().GetKeyDown("Escape")) {
        if (currentState == GameState::isPause)
            pauseElements(2);
        else if (currentState == GameState::isGamePlay)
            pauseGame();
    }
}

void GameControllerScript::OnApplicationPause(bool paused) {
    // Only the way out is handled. Coming back leaves the pause panel up, and the player resumes
    // when ready.
    if (paused && currentState == GameState::isGamePlay) pauseGame();
}

// Losing the focus counts as a pause. If both events arrive for one switch of application, the
// state check lets the first one through and stops the second.
void GameControllerScript::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

void GameControllerScript::UpdateTime() {
    if (currentState != GameState::isGamePlay) return;
    // 90 seconds left of 120 fill the bar to 0.75. A levelTimer of 0 gives an empty bar instead of
    // a division by zero.
    if (GameTimerFill) GameTimerFill->fillAmount = levelTimer ? presentLevelTimer / float(levelTimer) : 0.f;
    if (gameTime) {
        gameTime->text = levelTime;
        // Judged before this tick takes its second off. The limits belong to the lower colour: 31
        // is Green, 30 is Orange and 10 is Red.
        gameTime->color = presentLevelTimer > 30.f ? Green : presentLevelTimer > 10.f ? Orange : Red;
    }
    // During a rewind the second added here is taken off again just below, so the clock stands
    // still: 45 becomes 46 and then 45. It also keeps a clock at 0 from ending the level in the
    // middle of a rewind.
    if (rewindinprogress) presentLevelTimer += 1.f;
    // The level does not end on the tick that reaches 0: 1 becomes 0, and the tick after that
    // calls gameOver.
    if (presentLevelTimer > 0.f)
        presentLevelTimer -= 1.f;
    else
        gameOver();
}

// ---- pause ------------------------------------------------------------------------------------

void GameControllerScript::pauseGame() {
    // Brings the dropdown in line with the scheme in use without firing its change event. This
    // happens even when the next line refuses the pause.
    if (_controlsSelection) _controlsSelection->SetValueWithoutNotify(typeOfControl);
    if (currentState == GameState::isWaitForStart) return;
    PrefsStore& store = engine().store();
    store.SetInt("Pause", 1);
    if (store.GetInt("Pause") == 1) engine().log().line("pasue add");
    setActive(pauseDialogue, true);
    // Saved only when the pause begins. A second call while paused would otherwise record isPause,
    // a scale of 0 and hidden controls as the things to return to.
    if (currentState != GameState::isPause) {
        stateBeforePause_ = currentState;
        timeScaleBeforePause_ = engine().time().timeScale;
        controlsBeforePause_.clear();
        for (const auto& o : controls) controlsBeforePause_.push_back(o && o->activeSelf());
        VehicleController* v = vehicle();
        wheelPictureBeforePause_ = v ? v->steeringWheelPicture() : std::string();
    }
    currentState = GameState::isPause;
    // Has to follow the saving above, since it hides the controls and changes the wheel picture.
    ControlsOnOff(false);
    engine().time().timeScale = 0.f;
    // Resuming gives back the volume the player had; a second pause keeps the first one's.
    if (volumeBeforePause_ < 0.f) volumeBeforePause_ = AudioDevice::of(engine()).masterVolume();
    setMasterVolume(0.f);
}

void GameControllerScript::loadLevel(int index, bool showLoading) {
    // This is the loading canvas of the scene being left; the next scene has to put up its own.
    if (showLoading) setActive(Loadingcanvas, true);
    engine().scenes().LoadScene(index);
}

void GameControllerScript::pauseElements(int action) {
    switch (action) {
    case 0: loadLevel(0, true); break;
    case 1: loadLevel(levelIndex(), true); break;
    case 2:
        // Resuming returns to what the pause interrupted. Always entering play (the bare rule)
        // stranded the player: paused in the intro, the intro stayed up with Skip dead and the
        // clock running to a game over; paused on the level-clear panel, the timer could end the
        // cleared level.
        setActive(pauseDialogue, false);
        if (currentState != GameState::isPause) break;  // nothing to return to
        currentState = stateBeforePause_;
        // The saved scale and not simply 1: if the pause came on top of the rewind offer, time was
        // already frozen and has to stay so until the player answers.
        engine().time().timeScale = timeScaleBeforePause_;
        // Plain play builds the controls anew, because the scheme may have been changed in the
        // pause panel. Any other state, or a rewind under way, gets back exactly what was visible
        // before.
        if (currentState == GameState::isGamePlay && !rewindinprogress) {
            ControlsOnOff(true);
        } else {
            for (size_t i = 0; i < controls.size() && i < controlsBeforePause_.size(); ++i)
                setActive(controls[i], controlsBeforePause_[i]);
            if (VehicleController* v = vehicle()) v->SetSteeringWheelPicture(wheelPictureBeforePause_);
        }
        // A negative value means that no volume is saved. Setting it back to -1 lets the next
        // pause save the volume again.
        if (volumeBeforePause_ >= 0.f) {
            setMasterVolume(volumeBeforePause_);
            volumeBeforePause_ = -1.f;
        }
        break;
    default: break;
    }
}

// ---- the ends of a level ----------------------------------------------------------------------

void GameControllerScript::gameOver() {
    if (CustomAnalytics* a = CustomAnalytics::Instance(engine())) a->LevelisFailed(levelIndex());
    // Leaving isGamePlay stops the countdown and keeps Escape or a loss of focus from opening the
    // pause panel over the result.
    currentState = GameState::isGameOver;
    if (VehicleController* v = vehicle()) v->StartEngine(0);
    if (bgMusic) {
        bgMusic->Stop();
        // With the clip gone, a PlayMusic still waiting on its timer has nothing left to play.
        bgMusic->clip = nullptr;
    }
    ControlsOnOff(false);
    // The rewind offer and its side panels may be open when time runs out; they are closed so that
    // they do not lie over the game over panel.
    setActive(watchvideo, false);
    setActive(NoInternetCanvas, false);
    setActive(gameOverDialogue, true);
    setActive(rewindcanvas, false);
    engine().log().line("You Lose");
}

void GameControllerScript::gameOverMenu(int action) {
    // 1 restarts the level and 0 goes to the menu; other values are ignored.
    if (action == 1) loadLevel(levelIndex(), true);
    if (action == 0) loadLevel(0, true);
}

void GameControllerScript::LevelClear() {
    if (CustomAnalytics* a = CustomAnalytics::Instance(engine())) a->LevelisComplete(levelIndex());
    // Stops the countdown, so presentLevelTimer keeps the time left for the score below.
    currentState = GameState::isLevelClear;
    if (VehicleController* v = vehicle()) v->StartEngine(0);
    if (bgMusic) {
        // The music source is used again for the winning sound, with looping off so that it plays
        // once.
        bgMusic->clip = winningSound;
        bgMusic->loop = false;
        bgMusic->Play();
    }
    ControlsOnOff(false);
    setActive(levelClearDialogue, true);

    // Freeze the breakdown into the store, pay it, and mark progress.
    PrefsStore& store = engine().store();
    const int n = levelIndex();
    // Whole seconds left, rounded down: 42.7 gives a TimeMulti of 42 and a Time of 420.
    const int p = int(std::floor(presentLevelTimer));
    store.SetInt("Time", p * 10);
    store.SetInt("TimeMulti", p);
    store.SetInt("TipMulti", store.GetInt("TipMulti"));
    // Each penalty weighs 10: 3 of them store 30.
    store.SetInt("PenaltyMulti", store.GetInt("Penalty") * 10);
    store.SetInt("Score", store.GetInt(std::to_string(n) + "_Score"));
    // Comes after the writes above, so figures it takes from the store belong to this run.
    if (_levClear) _levClear->LevelClearFunction();
    store.SetInt("LevelCompleted_" + std::to_string(n), 1);
    // Rises by one at most, and only while it is below n + 1. Clearing level 3 with LevelsCleared
    // at 3 makes it 4; clearing level 3 once more leaves it at 4.
    if (store.GetInt("LevelsCleared") < n + 1) store.SetInt("LevelsCleared", store.GetInt("LevelsCleared") + 1);
    engine().log().line("You Win");
}

void GameControllerScript::levelClearMenu(int action) {
    // 0 goes to the menu, 1 plays the level again and 2 moves on to the next.
    switch (action) {
    case 0: loadLevel(0, true); break;
    case 1: loadLevel(levelIndex(), true); break;
    case 2:
        // The last level the game has so far: Next would do nothing at all, so it goes home.
        if (!engine().scenes().entry(levelIndex() + 1)) {
            engine().log().line("no level after " + std::to_string(levelIndex()) + ": back to the menu");
            loadLevel(0, true);
            break;
        }
        loadLevel(levelIndex() + 1, false);
        break;
    default: break;
    }
}

void GameControllerScript::CutScene(bool on) {
    // A cutscene hides the controls, and its state stops the countdown. Ending it leads to
    // isGamePlay whatever state it began in, so call it with false only when play is to go on.
    ControlsOnOff(!on);
    currentState = on ? GameState::isInCutscene : GameState::isGamePlay;
}

// ---- sound switches, prompts, messages --------------------------------------------------------

void GameControllerScript::ChangeSoundStatus(bool on) {
    // Stored as text, because Start compares the value with FALSE to set the volume of the next
    // level.
    engine().store().SetString("Sound", on ? "TRUE" : "FALSE");
    setMasterVolume(on ? 1.f : 0.f);
}

// Music has no switch of its own: it shares the stored setting and the master volume with the
// sound.
void GameControllerScript::ChangeMusicStatus(bool on) { ChangeSoundStatus(on); }

// Not stored, so it lasts until Start sets the master volume again.
void GameControllerScript::ChangeSoundVolume(float v) { setMasterVolume(v); }

void GameControllerScript::ChangeMusicVolume(float v) {
    // Acts on the music source alone, unlike ChangeSoundVolume, which moves the master volume.
    if (bgMusic) bgMusic->volume = v;
}

void GameControllerScript::StartParking() { setActive(parkingImage, true); }
void GameControllerScript::StopParking() { setActive(parkingImage, false); }
void GameControllerScript::ShowHideReverseParkingImprompt(bool on) { setActive(reverseParkingShow, on); }

void GameControllerScript::ImmedFeedbackSystem(const std::string& text) {
    // Shows the message but does not take it away again. The colour goes back to opaque white in
    // case the text was left tinted or faded.
    if (!ImmedFeedback) return;
    ImmedFeedback->text = text;
    ImmedFeedback->color = glm::vec4(1.f);
    ImmedFeedback->gameObject().SetActive(true);
}

// ---- forwarded to the vehicle's lights --------------------------------------------------------

void GameControllerScript::TurnOffIndicator() {
    // playerLights stays null for a vehicle without a LightController, so this call and the ones
    // below then do nothing.
    if (playerLights) playerLights->TurnOffIndicator();
}
void GameControllerScript::leftInd() {
    if (playerLights) playerLights->leftIndOn();
}
void GameControllerScript::rightInd() {
    if (playerLights) playerLights->rightIndOn();
}
void GameControllerScript::doubleInd() {
    if (playerLights) playerLights->doubleIndicators();
}
void GameControllerScript::frontLights() {
    if (playerLights) playerLights->frontLightsToggle();
}

void GameControllerScript::playSound(int soundToPlay) {
    LightController* l = playerLights.get();
    switch (soundToPlay) {
    case 0:
        if (l) l->playReverseSound();
        break;
    case 1:
        if (l) l->playBrakeSound();
        break;
    case 2: {
        if (l) l->playWiperSound();
        // Flipped even without lights or a wiper object. The animator is set from the flag and not
        // toggled by itself, so the two cannot drift apart.
        WiperMoment = !WiperMoment;
        if (GameObject* wiper = engine().FindWithTag("wiper"))
            if (auto* anim = wiper->GetComponent<Animator>()) anim->setEnabled(WiperMoment);
        break;
    }
    case 3:
        if (l) l->playHornSound();
        break;
    case 4:
        if (l) l->playRadioChatter();
        break;
    default: engine().log().line("Wrong entry in playSound"); break;
    }
}

// ---- rewind widgets ---------------------------------------------------------------------------

void GameControllerScript::RewindUI() {
    // All three go off first, so one marker at most is lit: 2 is green, 1 orange and 0 red. At any
    // other count, such as -1, the method returns with none lit and leaves the number and the
    // button as they were.
    setActive(RewindGreen, false);
    setActive(RewindOrange, false);
    setActive(RewindRed, false);
    const Ref<GameObject>* marker = count == 2 ? &RewindGreen : count == 1 ? &RewindOrange : count == 0 ? &RewindRed : nullptr;
    if (!marker) return;
    setActive(*marker, true);
    if (RewindCountLeft) RewindCountLeft->text = std::to_string(count);
    // At 0 the red marker is shown and the button stops taking presses; a reward that sets count
    // to 1 makes it usable again.
    if (RewindDuringGO) RewindDuringGO->interactable = count > 0;
}

} // namespace cl
