#!/usr/bin/env python3
"""Writes the level test scene of content/scenes (the shared world is written by
tools/make_world/make_world.py, the start scene and the menu by make_menu_scenes.py). The JSON files are the source of
truth for the game; this script only saves typing when the layout of the test level changes. Run
from the repository root."""
import json

objects = []


def obj(id, name=None, parent=None, active=True, components=None, **kw):
    o = {"id": id}
    if name and name != id:
        o["name"] = name
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    o.update(kw)
    if components:
        o["components"] = components
    objects.append(o)
    return id


def rect(anchor, size, offset=(0, 0)):
    ax, ay = anchor
    w, h = size
    ox, oy = offset
    return {"type": "RectTransform", "fields": {
        "anchorMin": [ax, ay], "anchorMax": [ax, ay],
        "offsetMin": [ox - w / 2, oy - h / 2], "offsetMax": [ox + w / 2, oy + h / 2]}}


def stretch(amin=(0, 0), amax=(1, 1)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax)}}


def text(t, size=28, color=(1, 1, 1, 1), align="center"):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "color": list(color), "alignment": align}}


def image(color=(1, 1, 1, 1), picture=None, **f):
    fields = {"color": list(color)}
    if picture:
        fields["picture"] = picture
    fields.update(f)
    return {"type": "Image", "fields": fields}


def call(target, component, op, arg=None):
    c = {"target": {"ref": target}, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def button(*calls):
    return {"type": "Button", "fields": {"onClick": list(calls)}}


def gc(op, arg=None):
    return call("gc", "GameControllerScript", op, arg)


def labelled_button(id, name, parent, anchor, size, offset, label, calls, color=(0.15, 0.35, 0.75, 0.95),
                    active=True, extra=None, picture=None, label_rect=None, label_size=24):
    comps = [rect(anchor, size, offset), image(color, picture), button(*calls)] + (extra or [])
    obj(id, name, parent, active, comps)
    obj(id + "_label", "Label", id, True, [label_rect or stretch(), text(label, label_size)])
    return id


# --- the level test scene -----------------------------------------------------------------------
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

with open("content/scenes/level_test.json", "w") as f:
    json.dump({"name": "2_LevelTest", "objects": objects}, f, indent=1)
    f.write("\n")

# The shared world (scene 42) is made by tools/make_world/make_world.py.

# The driving HUD's later parts (wheel, dashboard, objective pointer, controls page), for every level.
import runpy  # noqa: E402
runpy.run_path("tools/scenes/level_hud.py")
