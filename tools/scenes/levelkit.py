"""What every level is built from: the driving HUD and controls of the level scenes, the level kit
(content/templates/level_kit.json) that holds them once, and `level()`, which turns a short
description (where the coach starts, the timer, the words, the rules on the route, the bay and the
autopilot's route) into a level scene. Imported by tools/scenes/make_levels.py and the other level
generators; run from the repository root."""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "make_voice"))
import level_hud  # noqa: E402
import ui  # noqa: E402
from ui import button, call, image, rect, stretch, text  # noqa: E402,F401
import make_voice  # noqa: E402

objects = []
obj = ui.adder(objects)









def gc(op, arg=None):
    return call("gc", "GameControllerScript", op, arg)


def labelled_button(id, name, parent, anchor, size, offset, label, calls, color=(0.15, 0.35, 0.75, 0.95),
                    active=True, extra=None, picture=None, label_rect=None, label_size=24):
    comps = [rect(anchor, size, offset), image(color, picture), button(*calls)] + (extra or [])
    obj(id, name, parent, active, comps)
    obj(id + "_label", "Label", id, True, [label_rect or stretch(), text(label, label_size)])
    return id




def level_objects():
    """The objects of a level scene without its route: controller, camera, sounds, HUD, panels."""
    objects.clear()
    vehicles = []
    for v in range(3):
        vehicles.append({k: {"template": f"templates/vehicles/{f}_{v}.json"}
                         for k, f in [("RootVehicle", "coach"), ("TowVehicle", "tow"),
                                      ("LuggageCarrierVehicle", "luggage"), ("CarCarrierVehicle", "carrier")]})

    obj("spawn", "SpawnPoint", position=[0, 1.2, 0], components=[{"type": "InstPoint"}])
    obj("camera", "CameraRig", active=False, position=[0, 4, -10], components=[
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 600, "depth": 0}},
        {"type": "ChaseCamera", "fields": {"distance": 12, "height": 5, "smoothing": 6}},
        {"type": "AudioListener"}])
    obj("music", "Music", components=[
        {"type": "AudioSource", "fields": {"clip": "sounds/music_calm.wav", "loop": True, "volume": 0.6,
                                            "spatialBlend": 0}}])
    # The spoken objective: tools/make_voice/make_voice.py makes its clip from the intro's words.
    obj("voice", "Instructions", components=[
        {"type": "AudioSource", "fields": {"clip": "sounds/voice/start-the-engine-drive-along-f13d2e56e3.wav",
                                            "volume": 1, "spatialBlend": 0}},
        {"type": "VoiceLine", "fields": {"text": {"ref": "introText"}}}])
    obj("points", "PointsController", components=[{"type": "PointsController"}])

    obj("canvas", "Canvas", components=[{"type": "Canvas", "fields": {"sortingOrder": 0}}])
    # Heads-up display.
    obj("hud", "HUD", "canvas")
    obj("timerFillBack", "TimerFillBack", "hud", True, [rect((0.5, 0), (112, 112), (0, 66)),
                                                       image((0.02, 0.03, 0.06, 0.62), "disc.png")])
    obj("timerFill", "TimerFill", "hud", True, [rect((0.5, 0), (112, 112), (0, 66)),
                                               image((0.2, 0.9, 0.3, 1), "timer_ring.png", fillMethod="radial")])
    # The time over its disc and ring: drawn in this order.
    obj("timer", "Timer", "hud", True, [rect((0.5, 0), (110, 56), (0, 66)), text("360", 36)])
    obj("leftImg", "LeftIndImage", "hud", False, [rect((0, 0), (64, 64), (50, 50)), image((1, 1, 1, 1), "lamp_left.png")])
    obj("rightImg", "RightIndImage", "hud", False, [rect((0, 0), (64, 64), (122, 50)), image((1, 1, 1, 1), "lamp_right.png")])
    obj("doubleImg", "DoubleIndImage", "hud", False, [rect((0, 0), (64, 64), (194, 50)), image((1, 1, 1, 1), "lamp_hazard.png")])
    obj("lightsImg", "FullLightsImage", "hud", False, [rect((0, 0), (64, 64), (266, 50)),
                                                      image((1, 1, 1, 1), "lamp_headlights.png")])
    obj("feedback", "ImmedFeedback", "hud", False, [rect((0.5, 0), (700, 48), (0, 130)), text("", 34)])
    obj("parkImg", "ParkingImage", "hud", False, [rect((0.5, 0.5), (420, 70), (0, -120)), image((0.05, 0.35, 0.8, 0.9)),
                                                   text("Hold the coach in the bay", 28)])
    obj("reverseImg", "ReverseParking", "hud", False, [rect((0.5, 0.5), (420, 70), (0, -40)), image((0.8, 0.4, 0.05, 0.9)),
                                                       text("Reverse into the bay", 28)])
    labelled_button("pauseBtn", "PauseButton", "hud", (1, 0), (84, 84), (-60, 56), "", [gc("pauseGame")], (1, 1, 1, 1),
                    picture="pause.png")

    # On-screen controls: the driving inputs 0..4, the engine button 5, then the other buttons.
    obj("controls", "Controls", "canvas")
    # The pictures carry the meaning; the labels stay for the runner's and the tests' readers, empty.
    drive = [("accel", "Accelerator", (1, 1), (140, 190), (-90, -115), "pedal_accelerator.png"),
             ("brake", "Brake", (1, 1), (160, 140), (-250, -90), "pedal_brake.png"),
             ("right", "SteerRight", (0, 1), (140, 140), (250, -90), "steer_right.png"),
             ("left", "SteerLeft", (0, 1), (140, 140), (90, -90), "steer_left.png"),
             ("handbrake", "Handbrake", (1, 1), (100, 100), (-405, -70), "handbrake.png")]
    control_ids = []
    for id, name, anchor, size, off, picture in drive:
        obj(id, name, "controls", False, [rect(anchor, size, off), image((1, 1, 1, 1), picture), {"type": "Button"},
                                          {"type": "InputControl"}])
        obj(id + "_label", "Label", id, True, [stretch(), text("", 34)])
        control_ids.append(id)
    control_ids.append(labelled_button("engine", "EngineButton", "controls", (0.5, 1), (120, 120), (0, -112), "START ENGINE",
                                       [gc("toggleEngine")], (1, 1, 1, 1), active=False, picture="engine_start.png",
                                       label_rect=rect((0.5, 1), (260, 30), (0, 22)), label_size=22))
    # Lamp switches show their lamp; the sound buttons are labelled.
    small = [("leftIndBtn", "LeftIndicator", "lamp_left.png", "", gc("leftInd")),
             ("rightIndBtn", "RightIndicator", "lamp_right.png", "", gc("rightInd")),
             ("hazardBtn", "Hazard", "lamp_hazard.png", "", gc("doubleInd")),
             ("lightsBtn", "Lights", "lamp_headlights.png", "", gc("frontLights")),
             ("hornBtn", "Horn", None, "Horn", gc("playSound", 3)),
             ("wiperBtn", "Wiper", None, "Wiper", gc("playSound", 2)),
             ("radioBtn", "Radio", None, "Radio", gc("playSound", 4)),
             ("reverseBtn", "ReverseSound", None, "Reverse", gc("playSound", 0))]
    for i, (id, name, picture, label, c) in enumerate(small):
        if picture:
            control_ids.append(labelled_button(id, name, "controls", (1, 0), (72, 72), (-56, 150 + 82 * i), label, [c],
                                               (1, 1, 1, 1), active=False, picture=picture))
        else:
            control_ids.append(labelled_button(id, name, "controls", (1, 0), (100, 60), (-158, 150 + 82 * (i - 4)), label,
                                               [c], (0.08, 0.09, 0.12, 0.78), active=False, label_size=20))

    # Intro.
    obj("intro", "Intro", "canvas", True, [rect((0.5, 0.5), (760, 300)), image((0, 0, 0, 0.6))])
    obj("introText", "Objective", "intro", True, [stretch((0, 0), (1, 0.65)),
                                                  text("Start the engine, drive along the road and park in the marked bay.", 30)])
    labelled_button("skip", "Skip", "intro", (0.5, 1), (220, 70), (0, -60), "Skip", [gc("skipCutScene")])


    def panel(id, name, title, color=(0.02, 0.04, 0.1, 0.85)):
        obj(id, name, "canvas", False, [stretch(), image(color)])
        obj(id + "_title", "Title", id, True, [rect((0.5, 0), (800, 80), (0, 90)), text(title, 56)])
        return id


    panel("pause", "Pause", "Paused")
    labelled_button("pMenu", "Menu", "pause", (0.5, 0.5), (260, 80), (-300, 160), "Menu", [gc("pauseElements", 0)])
    labelled_button("pRestart", "Restart", "pause", (0.5, 0.5), (260, 80), (0, 160), "Restart", [gc("pauseElements", 1)])
    labelled_button("pResume", "Resume", "pause", (0.5, 0.5), (260, 80), (300, 160), "Resume", [gc("pauseElements", 2)],
                    (0.12, 0.58, 0.28, 0.95))
    obj("pLevelLabel", "LevelLabel", "pause", True, [rect((0.5, 0), (200, 50), (-95, 180)), text("Level", 34, align="right")])
    obj("pLevel", "LevelNumber", "pause", True, [rect((0.5, 0), (60, 50), (45, 180)), text("1", 34, (1, 0.85, 0.2, 1), "left")])
    obj("pMode", "ModeImage", "pause", True, [rect((0.5, 0), (80, 80), (105, 180)), image((1, 1, 1, 1), "mode_learning.png")])
    obj("pControlsLabel", "ControlsLabel", "pause", True, [rect((0.5, 0.5), (300, 50), (-170, -40)), text("Steering", 30, align="right")])
    obj("pControls", "ControlsType", "pause", True, [rect((0.5, 0.5), (300, 60), (170, -40)), image((0.9, 0.9, 0.95, 1)),
                                                     {"type": "Dropdown", "fields": {
                                                         "options": ["Buttons", "Steering wheel", "Tilt"],
                                                         "onValueChanged": [gc("ChangeControlType")]}}])
    obj("pSoundLabel", "SoundLabel", "pause", True, [rect((0.5, 0.5), (300, 50), (-170, 40)), text("Sound", 30, align="right")])
    obj("pSound", "Sound", "pause", True, [rect((0.5, 0.5), (64, 64), (60, 40)), image((0.9, 0.9, 0.95, 1)),
                                           {"type": "Toggle", "fields": {"isOn": True,
                                                                        "onValueChanged": [gc("ChangeSoundStatus")]}}])
    objects[-1]["components"].append({"type": "PauseMenuController", "fields": {
        "LevelNumberText": [{"ref": "pLevel"}], "ModeImage": [{"ref": "pMode"}], "ModeImageSprite": "mode_learning.png"}})

    panel("gameover", "GameOver", "Time is up", (0.2, 0.02, 0.02, 0.85))
    labelled_button("goMenu", "Menu", "gameover", (0.5, 0.5), (260, 80), (-150, 120), "Menu", [gc("gameOverMenu", 0)])
    labelled_button("goRetry", "Retry", "gameover", (0.5, 0.5), (260, 80), (150, 120), "Retry", [gc("gameOverMenu", 1)])

    panel("clear", "LevelClear", "Level cleared", (0.02, 0.12, 0.04, 0.88))
    rows = [("lcScore", "Score", "Completion"), ("lcTime", "Time", "Time bonus"), ("lcTimeMulti", "TimeMulti", "Seconds left"),
            ("lcTip", "Tip", "Tips"), ("lcTipMulti", "TipMulti", "Good moves"), ("lcTotal", "TotalScore", "Total")]
    for i, (id, name, label) in enumerate(rows):
        obj(id + "_label", name + "Label", "clear", True, [rect((0.5, 0), (360, 44), (-200, 200 + 52 * i)), text(label, 30, align="right")])
        obj(id, name, "clear", True, [rect((0.5, 0), (240, 44), (140, 200 + 52 * i)), text("0", 30, (1, 0.9, 0.3, 1), "left")])
    obj("lcReward", "RewardOrUnavailability", "clear", False, [rect((0.5, 0), (600, 44), (0, 520)), text("", 30)])
    labelled_button("lcDouble", "DoubleReward", "clear", (0.5, 1), (300, 70), (0, -150), "Watch video: +1000",
                    [call("clear", "LevelClear", "CallDoubleReward")], (0.8, 0.5, 0.05, 0.95))
    labelled_button("lcMenu", "Menu", "clear", (0.5, 1), (220, 70), (-260, -60), "Menu", [gc("levelClearMenu", 0)])
    labelled_button("lcRetry", "Retry", "clear", (0.5, 1), (220, 70), (0, -60), "Retry", [gc("levelClearMenu", 1)])
    labelled_button("lcNext", "Next", "clear", (0.5, 1), (220, 70), (260, -60), "Next", [gc("levelClearMenu", 2)])
    for o in objects:
        if o["id"] == "clear":
            o["components"].append({"type": "LevelClear", "fields": {
                "Score": {"ref": "lcScore"}, "Time": {"ref": "lcTime"}, "TimeMulti": {"ref": "lcTimeMulti"},
                "Tip": {"ref": "lcTip"}, "TipMulti": {"ref": "lcTipMulti"}, "TotalScore": {"ref": "lcTotal"},
                "RewardOrUnavailability": {"ref": "lcReward"}, "DoubleReward": {"ref": "lcDouble"}}})

    obj("nointernet", "NoInternet", "canvas", False, [rect((0.5, 0.5), (500, 80)), image((0.3, 0, 0, 0.9)), text("No internet connection", 30)])
    obj("rewind", "RewindCanvas", "canvas", False, [stretch(), image((0, 0, 0.2, 0.6))])
    obj("watch", "WatchVideo", "canvas", False, [rect((0.5, 0.5), (500, 80)), image((0.2, 0.2, 0, 0.9)), text("Watch a video for a rewind", 30)])
    obj("loading", "Loading", "canvas", False, [stretch(), image((0.03, 0.03, 0.05, 1)), text("Loading...", 48)])

    obj("gc", "GameController", components=[{"type": "GameControllerScript", "fields": {
        "RequiredVehicleInLevel": 0, "levelTimer": 360, "LevelCompleteScore": 5000, "cutSceneSubsTime": 5,
        "engineButton": 5, "truckArray": vehicles, "instPoint": {"ref": "spawn"}, "cameraObj": {"ref": "camera"},
        "controls": [{"ref": i} for i in control_ids] + [{"ref": "pauseBtn"}],
        "_controlsSelection": {"ref": "pControls"}, "_textureForSteering": "steering_wheel.png",
        "objectiveElements": [{"ref": "intro"}], "pauseDialogue": {"ref": "pause"}, "levelClearDialogue": {"ref": "clear"},
        "gameOverDialogue": {"ref": "gameover"}, "Loadingcanvas": {"ref": "loading"}, "NoInternetCanvas": {"ref": "nointernet"},
        "rewindcanvas": {"ref": "rewind"}, "watchvideo": {"ref": "watch"},
        "gameTime": {"ref": "timer"}, "GameTimerFill": {"ref": "timerFill"},
        "Green": [0.2, 1, 0.3, 1], "Orange": [1, 0.6, 0.1, 1], "Red": [1, 0.15, 0.1, 1],
        "ImmedFeedback": {"ref": "feedback"}, "FullLightsImage": {"ref": "lightsImg"}, "LeftIndImage": {"ref": "leftImg"},
        "RightIndImage": {"ref": "rightImg"}, "DoubleIndImage": {"ref": "doubleImg"}, "parkingImage": {"ref": "parkImg"},
        "reverseParkingShow": {"ref": "reverseImg"}, "bgMusic": {"ref": "music"}, "winningSound": "sounds/win.wav",
        "instructions": {"ref": "voice"}, "_levClear": {"ref": "clear"}, "_pointsController": {"ref": "points"}}}])

    return copy.deepcopy(objects)


# --- the level kit ---------------------------------------------------------------------------------
KIT = "templates/level_kit.json"
LIGHT = "templates/traffic_light.json"
STOP_SIGN = "templates/stop_sign.json"
INDICATOR_CHECK = "templates/indicator_check.json"
BAY = "templates/bay.json"
# What a level's copy of the kit is called; references into it read "level/GameController".
COPY = "level"
GC = COPY + "/GameController"
POINTS = COPY + "/PointsController"


def _wrap(name, objects, root_components=()):
    """One template: a root object holding every parentless object of `objects`."""
    root = {"id": "root", "name": name}
    if root_components:
        root["components"] = list(root_components)
    for o in objects:
        o.setdefault("parent", "root")
    return {"objects": [root] + objects}


def kit_template():
    """The level kit: controller, camera rig, music and voice, points, minimap, HUD and every panel,
    wired to each other once. The spawn point and the objective targets are the level's."""
    objects = level_objects()
    scene = {"objects": objects}
    level_hud.patch(scene)
    objects[:] = [o for o in objects if o["id"] != "spawn"]
    by_id = {o["id"]: o for o in objects}
    gc = by_id["gc"]["components"][0]["fields"]
    gc["instPoint"] = None
    # The minimap: a camera straight down over the coach, drawn into a picture the HUD shows.
    objects.append({"id": "minimapCam", "name": "MinimapCamera", "position": [0, 150, 0], "rotation": [90, 0, 0],
                    "components": [{"type": "Camera", "fields": {
                        "targetTexture": "minimap", "orthographic": True, "orthographicSize": 60, "farClip": 300,
                        "depth": -1}}, {"type": "minimapRotation"}]})
    hud = objects.index(by_id["objectiveDistance"]) + 1
    objects[hud:hud] = [
        {"id": "minimapFrame", "name": "MinimapFrame", "parent": "hud", "tag": "MiniMap", "components": [
            rect((0, 0), (200, 200), (118, 206)), image((0.1, 0.12, 0.16, 0.85), "panel_round.png")]},
        {"id": "minimap", "name": "Minimap", "parent": "minimapFrame", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "offsetMin": [6, 6], "offsetMax": [-6, -6]}},
            image((1, 1, 1, 1), "rt:minimap", raycastTarget=False)]}]
    # The camera manager's six views on the rig: chase at three distances, the cockpit with the
    # reverse camera, beside a wheel and the level's fixed cameras (its FixedCameras, see level()).
    by_id["camera"]["components"] += [
        {"type": "OrbitCamera", "enabled": False, "fields": {"distance": 14, "height": 4, "degreesPerSecond": 25}},
        {"type": "VirtualCamera", "fields": {"fieldOfView": 60}},
        {"type": "VelkCamManager"},
        {"type": "CameraShake"}]
    # What the reverse camera sees, under the minimap where the kerb side's pavement is; transparent
    # while it is off. The middle of the screen keeps the road ahead and the prompts.
    objects[hud:hud] = [{"id": "reverseView", "name": "ReverseView", "parent": "hud", "components": [
        rect((0, 0), (320, 180), (178, 408)), image((1, 1, 1, 1), "rt:reverse", raycastTarget=False)]}]
    # The camera button, left of the pause button and shown with it.
    controls = objects.index(by_id["pauseBtn_label"]) + 1
    objects[controls:controls] = [
        {"id": "cameraBtn", "name": "CameraButton", "parent": "hud", "active": False, "components": [
            rect((1, 0), (84, 84), (-156, 56)), image((1, 1, 1, 1), "camera.png"),
            button(call("camera", "VelkCamManager", "ChangeCamera"))]},
        {"id": "cameraBtn_label", "name": "Label", "parent": "cameraBtn", "components": [stretch(), text("", 24)]}]
    gc["controls"].append({"ref": "cameraBtn"})
    # The photo key: C takes a picture besides changing the camera.
    objects.append({"id": "photoKey", "name": "PhotoKey", "components": [{"type": "screns"}]})
    return _wrap("LevelKit", objects)


def fixed_cameras(route, every=70.0, first=30.0, side=8.0, height=7.0):
    """The level's fixed cameras for the camera manager's last view: one every `every` metres along
    the autopilot's route, `side` metres to the left of the way the coach goes (across the road from
    its lane) and `height` above it. The nearest one turns to follow the coach."""
    pts = [w["position"] for w in route]
    length = sum(((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5 for a, b in zip(pts, pts[1:]))
    cams, travelled, at = [], 0.0, min(first, length / 2)  # a short route still gets one
    for a, b in zip(pts, pts[1:]):
        dx, dz = b[0] - a[0], b[2] - a[2]
        seg = (dx * dx + dz * dz) ** 0.5
        if seg < 1e-3:
            continue
        while at <= travelled + seg:
            t = (at - travelled) / seg
            x, y, z = (a[k] + t * (b[k] - a[k]) for k in range(3))
            n = len(cams)
            cams.append({"id": f"fixedCam{n}", "name": f"FixedCamera{n}", "parent": "fixedCams",
                         "position": [round(x - side * dz / seg, 2), round(y + height, 2), round(z + side * dx / seg, 2)],
                         "components": [{"type": "Camera", "enabled": False,
                                         "fields": {"fieldOfView": 50, "farClip": 400, "depth": 5}}]})
            at += every
        travelled += seg
    if not cams:
        return []
    return [{"id": "fixedCams", "name": "FixedCameras", "components": [{"type": "FixedCameraSystem"}]}] + cams


def _lamp(id, name, y, color):
    return {"id": id, "name": name, "parent": "head", "position": [0, y, -0.28], "active": False,
            "components": [{"type": "MeshRenderer", "fields": {
                "shape": "sphere", "size": [0.36, 0.36, 0.2], "color": color, "castShadows": False}}]}


def light_template():
    """A traffic light over a 12 m street: the stop-line trigger across the road, the pole and the
    head on the right-hand kerb, facing the coming traffic. A copy sets its timings and its
    pointsController."""
    return _wrap("TrafficLight", [
        {"id": "pole", "name": "Pole", "position": [6.8, 2.5, 0], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "cylinder", "size": [0.22, 5, 0.22], "color": [0.18, 0.19, 0.2, 1]}}]},
        {"id": "head", "name": "Head", "position": [6.8, 4.4, 0], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "box", "size": [0.55, 1.6, 0.45], "color": [0.08, 0.08, 0.09, 1]}}]},
        {"id": "line", "name": "StopLine", "position": [3, 0.03, -1.3], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "plane", "size": [6, 1, 0.5], "color": [0.97, 0.97, 0.95, 1], "castShadows": False}}]},
        _lamp("red", "Red", 0.5, [1, 0.08, 0.05, 1]),
        _lamp("orange", "Orange", 0, [1, 0.6, 0.05, 1]),
        _lamp("green", "Green", -0.5, [0.1, 1, 0.3, 1])],
        [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [12, 6, 2], "center": [0, 3, 0]}},
         {"type": "TrafficController", "fields": {
             "trafficLightstate": 0, "redTime": 10, "orangeTime": 2, "greenTime": 10,
             "redLight": {"ref": "red"}, "orangeLight": {"ref": "orange"}, "greenLight": {"ref": "green"}}}])


def stop_sign_template():
    """A stop zone across a 12 m street: the coach must stand still inside it once; painted on
    the right-hand lane, a stop line at its far end and the sign on the right-hand kerb."""
    return _wrap("StopSign", [
        {"id": "zone", "name": "Zone", "position": [3, 0.025, 0], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "plane", "size": [5.5, 1, 14], "color": [0.9, 0.2, 0.15, 0.35], "castShadows": False}}]},
        {"id": "line", "name": "StopLine", "position": [3, 0.03, 7.5], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "plane", "size": [6, 1, 0.6], "color": [0.97, 0.97, 0.95, 1], "castShadows": False}}]},
        {"id": "post", "name": "Post", "position": [6.8, 1.2, 7.5], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "cylinder", "size": [0.1, 2.4, 0.1], "color": [0.6, 0.6, 0.62, 1]}}]},
        {"id": "sign", "name": "Sign", "position": [6.8, 2.6, 7.45], "rotation": [90, 0, 0], "components": [
            {"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [0.9, 0.06, 0.9], "color": [0.85, 0.06, 0.05, 1]}}]},
        {"id": "band", "name": "Band", "position": [6.8, 2.6, 7.41], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "box", "size": [0.62, 0.16, 0.02], "color": [1, 1, 1, 1], "castShadows": False}}]}],
        [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [12, 6, 14], "center": [0, 3, 0]}},
         {"type": "LearningLevelChecks", "fields": {"typeOfLevelCheck": 1}}])


def indicator_check_template():
    """Where the coach must be signalling as it enters: a blue band across the road before a turn."""
    return _wrap("IndicatorCheck", [], [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [12, 6, 2], "center": [0, 3, 0]}},
        {"type": "LearningLevelChecks", "fields": {"typeOfLevelCheck": 0}},
        {"type": "MeshRenderer", "fields": {"shape": "plane", "size": [12, 1, 2], "color": [0.2, 0.5, 1, 0.45],
                                            "center": [0, 0.03, 0], "castShadows": False}}])


def _cube(id, x, z):
    return {"id": id, "name": "UpDownCube", "position": [x, 0.6, z], "components": [
        {"type": "MeshRenderer", "fields": {"shape": "box", "size": [0.5, 0.5, 0.5], "color": [1, 0.85, 0.1, 1]}},
        {"type": "Animation", "fields": {"clips": [{"name": "UpDownAnim", "keys": [
            {"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0.5, 0]}, {"time": 2, "position": [0, 0, 0]}]}]}},
        {"type": "PlayParkAnimation"}]}


def bay_template():
    """The final bay, 5 m by 16 m along its forward axis: painted lines, four bobbing markers at the
    corners, a turning glow over it, its mark on the minimap. A copy sets gameManagerScript and,
    for a reverse bay, reverseParking."""
    return _wrap("Bay", [
        {"id": "paint", "name": "Paint", "position": [0, 0.03, 0], "components": [{"type": "MeshRenderer", "fields": {
            "shape": "plane", "size": [5, 1, 16], "color": [0.2, 0.5, 1.0, 0.55], "texture": "bay_lines.png",
            "castShadows": False}}]},
        _cube("c0", -2.8, -7.5), _cube("c1", 2.8, -7.5), _cube("c2", -2.8, 7.5), _cube("c3", 2.8, 7.5),
        {"id": "projector", "name": "Projector", "position": [0, 12, 0], "components": [
            {"type": "ObjectiveProjectorScript", "fields": {"objectiveTransform": {"ref": "paint"}}}]},
        {"id": "glow", "name": "Glow", "parent": "projector", "position": [0, -11.9, 0], "components": [
            {"type": "MeshRenderer", "fields": {"shape": "plane", "size": [6, 1, 6], "color": [0.4, 1, 0.5, 0.5],
                                                "texture": "disc.png", "castShadows": False}},
            {"type": "RotateGlow"}]}],
        [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5, 4, 16], "center": [0, 2, 0]}},
         {"type": "FinalDestination", "fields": {"timeToClear": 5, "desiredTag": "Player"}},
         {"type": "MinimapMarker", "fields": {"color": [0.2, 1, 0.3, 1], "size": 22}}])


TEMPLATES = {KIT: kit_template, LIGHT: light_template, STOP_SIGN: stop_sign_template,
             INDICATOR_CHECK: indicator_check_template, BAY: bay_template}


def write_templates():
    for path, make in TEMPLATES.items():
        write_json("content/" + path, make())


def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


# --- a level from a short description ------------------------------------------------------------
def _voice_clip(words):
    """The clip tools/make_voice/make_voice.py makes (or made) for these words."""
    manifest = {}
    if os.path.exists(make_voice.MANIFEST):
        with open(make_voice.MANIFEST, encoding="utf-8") as f:
            manifest = json.load(f)
    for clip, entry in sorted(manifest.items()):
        if entry.get("text") == words:
            return clip
    return make_voice.clip_path(words, make_voice.DEFAULT_VOICE)


def pose(position, yaw=0):
    """The "position"/"rotation" keys of an object at `position`, turned `yaw` degrees about y."""
    p = {"position": list(position)}
    if yaw:
        p["rotation"] = [0, yaw, 0]
    return p


def traffic_light(id, position, yaw=0, red=10, orange=2, green=10, state=0):
    """A traffic light across the street at `position` (the stop line's centre line), facing
    traffic that drives along `yaw`. It starts in `state` (0 red, 1 orange, 2 green) and cycles
    red -> orange -> green in whole seconds."""
    return {"id": id, "name": "TrafficLight", "template": LIGHT, **pose(position, yaw), "override": [
        {"type": "TrafficController", "fields": {"trafficLightstate": state, "redTime": red, "orangeTime": orange,
                                                 "greenTime": green, "pointsController": {"ref": POINTS}}}]}


def stop_sign(id, position, yaw=0):
    """A stop zone 14 m long centred on `position` for traffic driving along `yaw`."""
    return {"id": id, "name": "StopSign", "template": STOP_SIGN, **pose(position, yaw), "override": [
        {"type": "LearningLevelChecks", "fields": {"pointsController": {"ref": POINTS}}}]}


def indicator_check(id, position, yaw=0):
    """A band across the street the coach must enter signalling."""
    return {"id": id, "name": "IndicatorCheck", "template": INDICATOR_CHECK, **pose(position, yaw), "override": [
        {"type": "LearningLevelChecks", "fields": {"pointsController": {"ref": POINTS}}}]}


def bay(id, position, yaw=0, reverse=False, name="ParkingBay"):
    """The final bay, its long side along `yaw`; a reverse bay is entered backwards."""
    fields = {"gameManagerScript": {"ref": GC}}
    overrides = [{"type": "FinalDestination", "fields": fields}]
    if reverse:
        fields["reverseParking"] = True
        # Reverse bays are painted orange, as the intro texts call them.
        overrides.append({"path": "Paint", "type": "MeshRenderer", "fields": {"color": [1, 0.5, 0.1, 0.6]}})
    return {"id": id, "name": name, "template": BAY, **pose(position, yaw), "override": overrides}


def judge(id, position, size, op, yaw=0, name="Judgement"):
    """A volume that judges the coach's lamps as it enters: `op` is a PointsController operation
    (LightsONUse, HazardLightsUse, LeftIndicatorUse, RightIndicatorUse)."""
    return {"id": id, "name": name, **pose(position, yaw), "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size), "center": [0, 3, 0]}},
        {"type": "OnTriggerEvent", "fields": {"_OnTriggerEnter": [
            {"target": {"ref": POINTS}, "component": "PointsController", "op": op}]}}]}


def guide_arrow(id, position, yaw=0):
    """A green chevron standing over the junction above coach height, bobbing, pointing along
    `yaw`: where to turn. It stands in the upright plane of that direction, so a driver coming
    up to the turn sees it face on."""
    bob = {"type": "Animation", "fields": {"clips": [{"name": "UpDownAnim", "keys": [
        {"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0.4, 0]}, {"time": 2, "position": [0, 0, 0]}]}]}}
    x, _, z = position
    out = [{"id": id, "name": "GuideArrow", **pose((x, 6, z), yaw), "components": [bob, {"type": "PlayArrowAnimation"}]}]
    for side in (-1, 1):
        out.append({"id": "%s_%d" % (id, side + 1), "name": "Stroke", "parent": id,
                    "position": [0, side * 1.38, -1.16], "rotation": [side * 50, 0, 0], "components": [
                        {"type": "MeshRenderer", "fields": {"shape": "box", "size": [0.25, 0.7, 3.6],
                                                            "color": [0.15, 0.95, 0.35, 1], "castShadows": False}}]})
    return out


def waypoint(position, speed=30, action="none", seconds=None, light=None):
    w = {"position": list(position), "speed": speed, "action": action}
    if seconds is not None:
        w["seconds"] = seconds
    if light:
        w["light"] = {"ref": light}
    return w


def level(name, spawn, intro, timer, objects=(), route=(), targets=(), spawn_yaw=0, vehicle=0,
          mode_picture="mode_learning.png", overrides=(), load_world=True, score=5000, lookahead=None):
    """A level scene: a copy of the level kit with the level's own timer, words, spoken line and
    mode, the spawn point, the level's `objects` (rules, bays, props), the objective `targets`
    (ids of the bays the HUD points at) and the autopilot's `route` (waypoint() records).
    `overrides` are further entries for the kit copy's "override" list."""
    kit_overrides = [
        {"path": "GameController", "type": "GameControllerScript", "fields": {
            "levelTimer": timer, "RequiredVehicleInLevel": vehicle, "LevelCompleteScore": score,
            "instPoint": {"ref": "spawn"}, "DontLoadENV": not load_world}},
        # The camera waits behind the spawn point through the intro, where the coach will stand.
        {"path": "CameraRig", "type": "ChaseCamera", "fields": {"target": {"ref": "spawn"}}},
        {"path": "MinimapCamera", "type": "minimapRotation",
         "fields": {"playerTransform": {"ref": "spawn"}, "targetTransform": {"ref": "spawn"}}},
        {"path": "Canvas/HUD/Timer", "type": "Text", "fields": {"text": str(timer)}},
        {"path": "Canvas/Intro/Objective", "type": "Text", "fields": {"text": intro}},
        {"path": "Instructions", "type": "AudioSource", "fields": {"clip": _voice_clip(intro)}},
        {"path": "Canvas/HUD", "type": "ObjectivePointer", "fields": {"targets": [{"ref": t} for t in targets]}},
        {"path": "Canvas/Pause/ModeImage", "type": "Image", "fields": {"picture": mode_picture}},
        {"path": "Canvas/Pause/Sound", "type": "PauseMenuController", "fields": {"ModeImageSprite": mode_picture}},
    ] + list(overrides)
    fixed = fixed_cameras(route)
    if fixed:
        kit_overrides.append({"path": "CameraRig", "type": "VelkCamManager", "fields": {"mainFixedCamera": {"ref": "fixedCams"}}})
    out = [{"id": "spawn", "name": "SpawnPoint", **pose(spawn, spawn_yaw), "components": [{"type": "InstPoint"}]},
           {"id": COPY, "name": "Level", "template": KIT, "override": kit_overrides}]
    out += list(objects) + fixed
    if route:
        fields = {"waypoints": list(route)}
        if lookahead:
            fields["lookahead"] = lookahead
        out.append({"id": "autopilotRoute", "name": "AutopilotRoute", "components": [
            {"type": "AutopilotRoute", "fields": fields}]})
    return {"name": name, "objects": out}


def parking_point(id, position, yaw=0, seconds=3, size=(5, 4, 14), name="ParkingPoint"):
    """A yellow square the coach stands on `seconds` to finish the level."""
    w, h, d = size
    gc = lambda op, arg=None: {"target": {"ref": GC}, "component": "GameControllerScript", "op": op,  # noqa: E731
                               **({"arg": arg} if arg is not None else {})}
    return {"id": id, "name": name, **pose(position, yaw), "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [w, h, d], "center": [0, h / 2, 0]}},
        {"type": "MeshRenderer", "fields": {"shape": "plane", "size": [w, 1, d], "color": [0.95, 0.85, 0.15, 0.8],
                                            "center": [0, 0.03, 0], "castShadows": False}},
        {"type": "MinimapMarker", "fields": {"color": [1, 0.85, 0.1, 1], "size": 22}},
        {"type": "VehicleParkingPoint", "fields": {
            "desiredTag": "Player", "DelayTime": seconds,
            "_OnParkingStart": [gc("ImmedFeedbackSystem", "Hold the coach still")],
            "_OnParkingComplete": [gc("LevelClear")]}}]}


def add_to_plan(scenes, plan="content/scenes/plan.json"):
    """Puts {build index: (scene name, file below content/)} into the scene plan, keeping the
    other entries, in index order."""
    with open(plan, encoding="utf-8") as f:
        entries = [e for e in json.load(f) if e["index"] not in scenes]
    entries += [{"index": i, "name": n, "file": f} for i, (n, f) in scenes.items()]
    entries.sort(key=lambda e: e["index"])
    with open(plan, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in entries) + "\n]\n")
