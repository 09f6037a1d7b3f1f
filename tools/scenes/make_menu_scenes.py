#!/usr/bin/env python3
"""Writes the scenes a player meets before a level: the start scene (0), the main menu (1) and the
first-run driving lesson (43). The JSON files are the source of truth for the game; this script
only saves typing when their layout changes. Run from the repository root.

Layout is in reference pixels of the 1280x720 canvas (origin top-left, y down). Every control is
at least 80 reference pixels tall, so it stays above 48 dp at 800x600."""
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "make_voice"))
import make_voice  # noqa: E402  (the clip names of spoken lines)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui  # noqa: E402
from ui import button, call, image, rect, stretch, text  # noqa: E402

objects = []
obj = ui.adder(objects)

NAVY = (0.03, 0.06, 0.14, 0.94)
PANEL = (0.04, 0.08, 0.18, 0.82)
BLUE = (0.15, 0.35, 0.75, 0.97)
GREEN = (0.12, 0.58, 0.28, 0.97)
RED = (0.75, 0.16, 0.12, 0.97)
GOLD = (1, 0.82, 0.2, 1)
WHITE = (1, 1, 1, 1)
MUTED = (0.78, 0.84, 0.95, 1)




def at(x, y, w, h):
    """A rect centred on (x, y) of the reference screen."""
    return rect((0, 0), (w, h), (x, y))



# How far a backdrop reaches past the reference screen, so that the bands a window of another
# shape shows around the 1280x720 layout are covered too.
BLEED = 2000


def backdrop(left=-BLEED, top=-BLEED, right=1280 + BLEED, bottom=720 + BLEED):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                "offsetMin": [left, top], "offsetMax": [right, bottom]}}






def menu(op, arg=None):
    return call("menu", "MainMenuScript", op, arg)


def labelled(id, name, parent, where, label, calls, color=BLUE, size=32, icon=None, active=True, extra=()):
    """A rounded button with a caption, and an optional icon at its left end."""
    obj(id, name, parent, active, [where, image(color, "panel_round.png"), button(*calls)] + list(extra))
    if icon:
        h = where["fields"]["offsetMax"][1] - where["fields"]["offsetMin"][1]
        s = h - 16
        obj(id + "_icon", "Icon", id, True, [rect((0, 0.5), (s, s), (8 + s / 2, 0)),
                                             image(WHITE, icon, raycastTarget=False)])
        # The caption fills what the icon leaves.
        caption = stretch()
        caption["fields"]["offsetMin"] = [s + 12, 0]
        obj(id + "_label", "Label", id, True, [caption, text(label, size)])
    else:
        obj(id + "_label", "Label", id, True, [stretch(), text(label, size)])
    return id


def write(path, name):
    with open(path, "w") as f:
        json.dump({"name": name, "objects": objects}, f, indent=1)
        f.write("\n")


# --- the start scene ------------------------------------------------------------------------------
objects.clear()
obj("analytics", "Analytics", components=[{"type": "CustomAnalytics"}])
obj("ads", "AdManager", components=[{"type": "AdManager"}])
obj("start", "StartingScene", components=[{"type": "StartingScene"}])
obj("camera", "Camera", position=[0, 3, -8], components=[
    {"type": "Camera", "fields": {"fieldOfView": 60, "clearColor": [0.03, 0.06, 0.14, 1]}}])
obj("canvas", "Canvas", components=[{"type": "Canvas"}])
obj("bg", "Background", "canvas", True, [backdrop(), image(NAVY)])
obj("title", "Title", "canvas", True, [at(640, 300, 900, 120), text("COACHLINE", 84, GOLD)])
obj("subtitle", "Subtitle", "canvas", True, [at(640, 400, 900, 50), text("Loading...", 32, MUTED)])
write("content/scenes/start.json", "0_Start")

# --- the main menu ----------------------------------------------------------------------------------
objects.clear()
# The fixed view: the stand a little right of centre, clear of the menus' left column.
CAM_POS = [0, 4.0, -15]
look = (-4.5, 1.5, 0)
d = [look[i] - CAM_POS[i] for i in range(3)]
CAM_ROT = [round(math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2]))), 2),
           round(math.degrees(math.atan2(d[0], d[2])), 2), 0]

obj("camera", "Camera", position=CAM_POS, rotation=CAM_ROT, components=[
    {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 400,
                                  "clearColor": [0.03, 0.06, 0.14, 1]}},
    {"type": "AudioListener"}])
obj("sun", "Sun", rotation=[45, 35, 0], components=[
    {"type": "SunLight", "fields": {"color": [1, 0.97, 0.9, 1], "intensity": 1.1, "ambient": [0.45, 0.48, 0.56, 1],
                                    "shadows": True}},
    {"type": "Environment", "fields": {"skyTop": [0.12, 0.24, 0.5, 1], "skyBottom": [0.55, 0.66, 0.82, 1],
                                        "fogColor": [0.5, 0.6, 0.76, 1], "fogStart": 60, "fogEnd": 260}}])
obj("floor", "Floor", position=[0, -0.05, 0], components=[
    {"type": "MeshRenderer", "fields": {"shape": "box", "size": [160, 0.1, 160], "color": [0.32, 0.36, 0.42, 1]}}])
obj("plinth", "Plinth", position=[0, 0.2, 0], components=[
    {"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [16, 0.4, 16], "color": [0.16, 0.17, 0.2, 1]}}])
obj("stand", "Stand", position=[0, 0.4, 0], components=[
    {"type": "Turntable", "fields": {"degreesPerSecond": 18}},
    {"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [15, 0.06, 15], "color": [0.85, 0.7, 0.2, 1],
                                        "center": [0, 0.03, 0]}}])

# Display models: the catalogue's coaches without their physics, sounds or lamps' logic.
CATALOGUE = [("City Coach", 5000), ("Tour Coach", 15000), ("Double Decker", 25000)]
display = []
for v in range(len(CATALOGUE)):
    with open(f"content/templates/vehicles/coach_{v}.json") as f:
        tpl = json.load(f)["objects"]
    for o in tpl:
        o = copy.deepcopy(o)
        is_root = "parent" not in o
        keep = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
        o["id"] = f"v{v}_{o['id']}"
        o["parent"] = f"v{v}_{o['parent']}" if not is_root else "stand"
        o.pop("tag", None)
        if is_root:
            o["name"] = CATALOGUE[v][0].replace(" ", "")
            o["position"] = [0, 0.58, 0]
            o["rotation"] = [0, 0, 0]
            if v:
                o["active"] = False
            display.append(o["id"])
        if keep:
            o["components"] = keep
        else:
            o.pop("components", None)
        objects.append(o)

obj("menu", "MainMenu", components=[
    {"type": "AudioSource", "fields": {"volume": 1, "spatialBlend": 0}},
    {"type": "OrbitCamera", "enabled": False, "fields": {"target": {"ref": "stand"}, "view": {"ref": "camera"},
                                                         "distance": 17, "height": 5, "lookHeight": 1.8,
                                                         "degreesPerSecond": 15, "yaw": 200,
                                                         "turnLeft": {"ref": "turnLeft"}, "turnRight": {"ref": "turnRight"}}}])

obj("canvas", "Canvas", components=[{"type": "Canvas"}])

# Play screen: the game's name and the ways on, in a column left of the coach.
obj("play", "PlayScreen", "canvas")
obj("playPanel", "Panel", "play", True, [backdrop(right=500), image(PANEL)])
obj("playTitle", "Title", "play", True, [at(250, 120, 480, 100), text("COACHLINE", 76, GOLD)])
obj("playTag", "Tagline", "play", True, [at(250, 185, 480, 40), text("Drive. Signal. Park.", 28, MUTED)])
labelled("playBtn", "Play", "play", at(250, 300, 400, 110), "PLAY", [menu("playScreenOptions", 4)], GREEN, 48)
labelled("settingsBtn", "Settings", "play", at(250, 420, 400, 88), "Settings", [menu("playScreenOptions", 2)])
labelled("videoBtn", "CoinVideo", "play", at(250, 525, 400, 88), "Watch: +1000 coins", [menu("CallVideoAds")],
         (0.55, 0.2, 0.6, 0.97), 28, "video.png")
for i, (id, label, option) in enumerate([("likeBtn", "Like", 0), ("shareBtn", "Share", 1), ("moreBtn", "More games", 3)]):
    labelled(id, label.replace(" ", ""), "play", at(110 + 140 * i, 640, 128, 80), label, [menu("playScreenOptions", option)],
             (0.2, 0.26, 0.4, 0.97), 24)

# Settings: the switches on the left, how to drive on the right.
obj("settings", "SettingsScreen", "canvas", False, [stretch()])
obj("settingsBackdrop", "Backdrop", "settings", True, [backdrop(), image(NAVY)])
labelled("setBack", "Back", "settings", at(110, 60, 180, 80), "Back", [menu("setting_back")], (0.2, 0.26, 0.4, 0.97))
obj("setTitle", "Title", "settings", True, [at(640, 60, 600, 80), text("Settings", 56, GOLD)])
obj("setCard", "Switches", "settings", True, [at(330, 400, 560, 500), image(PANEL, "panel_round.png")])
markers = {}
for row, (key, label, icon, op) in enumerate([("sound", "Sound", "sound.png", "switchSoundStatus"),
                                              ("music", "Music", "music.png", "switchMusicStatus")]):
    y = 220 + 120 * row
    obj(key + "Icon", label + "Icon", "settings", True, [at(110, y, 80, 80), image(WHITE, icon, raycastTarget=False)])
    obj(key + "Label", label + "Label", "settings", True, [at(250, y, 180, 60), text(label, 36, align="left")])
    obj(key + "Btn", label + "Switch", "settings", True, [at(480, y, 180, 84), image((0.1, 0.12, 0.18, 1), "panel_round.png"),
                                                          button(menu(op))])
    obj(key + "On", "On", key + "Btn", True, [stretch(), image(GREEN, "panel_round.png", raycastTarget=False), text("ON", 34)])
    obj(key + "Off", "Off", key + "Btn", False, [stretch(), image(RED, "panel_round.png", raycastTarget=False), text("OFF", 34)])
    markers[key] = [{"ref": key + "On"}, {"ref": key + "Off"}]
obj("steerLabel", "SteeringLabel", "settings", True, [at(250, 460, 180, 60), text("Steering", 36, align="left")])
obj("steer", "Steering", "settings", True, [at(380, 540, 440, 84), image((0.9, 0.92, 0.96, 1), "panel_round.png"),
                                            {"type": "Dropdown", "fields": {
                                                "options": ["Buttons", "Steering wheel", "Tilt"],
                                                "onValueChanged": [menu("ChangeControlType")]}}])
obj("helpCard", "HowToDrive", "settings", True, [at(940, 400, 600, 500), image(PANEL, "panel_round.png")])
obj("helpTitle", "Title", "helpCard", True, [rect((0.5, 0), (560, 60), (0, 50)), text("How to drive", 40, GOLD)])
help_rows = [("Touch", "Tap START ENGINE, then hold the pedals on the right and the arrows on the left."),
             ("Keys", "Arrows or WASD drive, Space is the handbrake, Esc goes back, C the camera."),
             ("Gamepad", "The triggers drive and brake, the left stick steers, A is the handbrake, B goes back.")]
for i, (head, body) in enumerate(help_rows):
    obj(f"help{i}Head", head, "helpCard", True, [rect((0, 0), (520, 40), (300, 115 + 125 * i)), text(head, 30, GOLD, "left")])
    obj(f"help{i}Body", head + "Text", "helpCard", True, [rect((0, 0), (520, 70), (300, 170 + 125 * i)),
                                                         text(body, 24, WHITE, "left")])

# Level selection: eight modes with their pictures; a mode opens its five levels.
MODES = [("Learning Mode", "mode_learning.png"), ("OffroadMode", "mode_offroad.png"),
         ("Crazy Stunts Mode", "mode_stunts.png"), ("Towing Mode", "mode_towing.png"),
         ("Luggage GO Mode", "mode_luggage.png"), ("No Brakes Mode", "mode_nobrakes.png"),
         ("Reversing Mode", "mode_reversing.png"), ("Car Carrier Mode", "mode_carrier.png")]
obj("modes", "LevelSelectionScreen", "canvas", False, [stretch()])
obj("modesBackdrop", "Backdrop", "modes", True, [backdrop(), image(NAVY)])
labelled("lvlBack", "Back", "modes", at(110, 60, 180, 80), "Back", [menu("levelScreenOption", 1)], (0.2, 0.26, 0.4, 0.97))
obj("lvlTitle", "Title", "modes", True, [at(640, 60, 600, 80), text("Choose a mode", 56, GOLD)])
mode_ids = []
for i, (name, picture) in enumerate(MODES):
    x = 220 + 280 * (i % 4)
    y = 225 + 240 * (i // 4)
    id = f"mode{i}"
    obj(id, name.replace(" ", ""), "modes", True, [at(x, y, 250, 220), image(BLUE, "panel_round.png"),
                                                      button(call("modes", "ModeSelection", "ModeButtonClick", i),
                                                             call("modes", "PanelSwitch", "Show"))])
    obj(id + "_pic", "Picture", id, True, [rect((0.5, 0), (130, 130), (0, 80)), image(WHITE, picture, raycastTarget=False)])
    obj(id + "_label", "Label", id, True, [rect((0.5, 1), (240, 50), (0, -34)), text(name, 26)])
    mode_ids.append(id)
labelled("quickPlay", "QuickPlay", "modes", at(640, 655, 360, 84), "Quick play", [call("modes", "ModeSelection", "PlayButtonFunction")],
         GREEN, 32)
# A mode's levels, over the modes.
obj("campaign", "CampaignModePanel", "modes", False, [stretch()])
obj("campaignBackdrop", "Backdrop", "campaign", True, [backdrop(), image((0, 0, 0, 0.55))])
obj("campCard", "Card", "campaign", True, [at(640, 380, 1100, 500), image((0.06, 0.11, 0.24, 1))])
obj("campHeader", "Header", "campaign", True, [at(640, 200, 900, 70), text("Learning Mode", 48, GOLD)])
level_ids, tick_ids = [], []
for k in range(1, 6):
    x = 640 + 200 * (k - 3)
    id = f"level{k}"
    obj(id, f"Level{k}", "campaign", True, [at(x, 380, 170, 190), image(BLUE, "panel_round.png"), button()])
    obj(id + "_num", "Number", id, True, [rect((0.5, 0), (160, 100), (0, 80)), text(str(k), 80)])
    obj(id + "_label", "Label", id, True, [rect((0.5, 1), (160, 40), (0, -32)), text("Level", 28, MUTED)])
    obj(id + "_tick", "Tick", id, False, [rect((1, 0), (56, 56), (-14, 14)), image(WHITE, "tick.png", raycastTarget=False)])
    level_ids.append(id)
    tick_ids.append(id + "_tick")
labelled("campBack", "Back", "campaign", at(640, 560, 240, 84), "Back", [call("modes", "ModeSelection", "BackButtonFunction")],
         (0.2, 0.26, 0.4, 0.97))
for o in objects:
    if o["id"] == "modes":
        o["components"] += [
            {"type": "ModeSelection", "fields": {
                "_menuScript": {"ref": "menu"}, "ModesButtons": [{"ref": m} for m in mode_ids],
                "ModeSelectionHeader": {"ref": "campHeader"},
                **{f"level{k}": {"ref": level_ids[k - 1]} for k in range(1, 6)},
                **{f"level{k}Tick": {"ref": tick_ids[k - 1]} for k in range(1, 6)},
                "CampaignModePanel": {"ref": "campaign"}}},
            {"type": "PanelSwitch", "fields": {"panel": {"ref": "campaign"}}}]

# Vehicle selection: the coach on its stand shows through; its name, price and choices on the left.
obj("vehicle", "VehicleSelectionScreen", "canvas", False)
obj("vehPanel", "Panel", "vehicle", True, [at(250, 400, 460, 560), image(PANEL, "panel_round.png")])
obj("vehTitle", "Title", "vehicle", True, [at(250, 160, 440, 50), text("Choose your coach", 32, MUTED)])
obj("vehName", "VehicleName", "vehicle", True, [at(250, 220, 440, 64), text("City Coach", 48, GOLD)])
obj("vehPriceIcon", "PriceIcon", "vehicle", True, [at(150, 290, 48, 48), image(WHITE, "coin.png", raycastTarget=False)])
obj("vehPrice", "Price", "vehicle", True, [at(275, 290, 180, 50), text("5000", 36, WHITE, "left")])
labelled("paintBtn", "Colour", "vehicle", at(250, 385, 380, 88), "Colour", [menu("ModifyColorMenu")], BLUE, 32, "paint.png")
labelled("orbitBtn", "LookAround", "vehicle", at(250, 490, 380, 88), "Look around", [menu("change_camera")], BLUE, 32,
         "orbit.png")
labelled("vehBack", "Back", "vehicle", at(250, 610, 380, 84), "Back", [menu("carSelectionOptions", 0)], (0.2, 0.26, 0.4, 0.97))
obj("prevBtn", "Previous", "vehicle", True, [at(548, 400, 110, 110), image(WHITE, "steer_left.png"),
                                             button(menu("carSelectionOptions", 2))])
obj("nextBtn", "Next", "vehicle", True, [at(1200, 400, 110, 110), image(WHITE, "steer_right.png"),
                                         button(menu("carSelectionOptions", 3))])
labelled("driveBtn", "Drive", "vehicle", at(1080, 640, 320, 100), "DRIVE", [menu("carSelectionOptions", 1)], GREEN, 48)

# Always on top of the screens: the coins.
obj("coins", "Coins", "canvas", True, [at(1150, 50, 220, 70), image((0.02, 0.04, 0.1, 0.8), "panel_round.png")])
obj("coinIcon", "CoinIcon", "coins", True, [rect((0, 0.5), (48, 48), (38, 0)), image(WHITE, "coin.png", raycastTarget=False)])
cash_rect = stretch()
cash_rect["fields"]["offsetMax"] = [-20, 0]
obj("cash", "Cash", "coins", True, [cash_rect, text("0", 36, GOLD, "right")])
# The free view around the coach: turn it either way, and the way back.
obj("orbitView", "OrbitView", "canvas", False, [stretch()])
labelled("orbitDone", "Done", "orbitView", at(640, 650, 260, 84), "Done", [menu("change_camera")], GREEN, 36)
for id, name, x, picture in [("turnLeft", "TurnLeft", 430, "steer_left.png"), ("turnRight", "TurnRight", 850, "steer_right.png")]:
    obj(id, name, "orbitView", True, [at(x, 650, 110, 110), image(WHITE, picture), {"type": "Button"}, {"type": "InputControl"}])

obj("loading", "LoadingScreen", "canvas", False, [stretch()])
obj("loadingBackdrop", "Backdrop", "loading", True, [backdrop(), image((0.03, 0.06, 0.14, 1))])
obj("loadTitle", "Title", "loading", True, [at(640, 300, 800, 80), text("Loading...", 56, GOLD)])
obj("loadBack", "BarBack", "loading", True, [at(640, 390, 620, 34), image((0.15, 0.18, 0.26, 1))])
obj("loadBar", "Bar", "loading", True, [at(640, 390, 600, 20), image(GOLD, fillMethod="horizontal", fillAmount=0)])
obj("loadTip", "Tip", "loading", True, [at(640, 470, 1000, 50),
                                        text("Signal before every turn: good driving earns tips.", 30, MUTED)])

obj("nointernet", "NoInternet", "canvas", False, [at(640, 360, 620, 110), image((0.45, 0.06, 0.06, 0.97), "panel_round.png"),
                                                  text("No internet connection", 36)])

for o in objects:
    if o["id"] == "menu":
        o["components"].insert(0, {"type": "MainMenuScript", "fields": {
            "click": "sounds/click.wav",
            "playScreenCanvas": {"ref": "play"}, "settingsScreenCanvas": {"ref": "settings"},
            "levelScreenCanvas": {"ref": "modes"}, "vehicleSelectionCanvas": {"ref": "vehicle"},
            "loadingScrenCanvas": {"ref": "loading"}, "NoInternetCanvas": {"ref": "nointernet"},
            "soundOnOff": markers["sound"], "musicOnOff": markers["music"],
            "vehicles": [{"NameOfVeh": n, "PriceOfVeh": p, "VehicleObject": {"ref": display[i]},
                          "BusMat": f"coach_body_{i}"} for i, (n, p) in enumerate(CATALOGUE)],
            "vehicleNameText": {"ref": "vehName"}, "vehiclePricePlaceHolder": {"ref": "vehPrice"},
            "cashPlaceHolder": {"ref": "cash"}, "camera": {"ref": "camera"}, "pos": CAM_POS, "rot": CAM_ROT,
            "loadingBar": {"ref": "loadBar"}, "controlsSelection": {"ref": "steer"},
            "orbitViewControls": {"ref": "orbitView"}}})
write("content/scenes/menu.json", "1_Menu")

# --- the first-run driving lesson ----------------------------------------------------------------
# The parking test level's set-up on the shared world, ended by its parking point instead of a bay.
# After a change of LESSON_WORDS, run tools/make_voice/make_voice.py to speak them.
LESSON_WORDS = ("Your first lesson: start the engine, drive ahead and stop on the yellow square "
                "until the lesson is done.")
with open("content/scenes/level_park.json") as f:
    objects[:] = json.load(f)["objects"]
objects[:] = [o for o in objects if o["id"] not in ("bay", "reverseBay")]
for o in objects:
    comps = {c["type"]: c for c in o.get("components", [])}
    if o["id"] == "gc":
        comps["GameControllerScript"]["fields"].update({"levelTimer": 600, "cutSceneSubsTime": 12})
    elif o["id"] == "voice":
        # The intro's words are spoken by tools/make_voice; this is the clip it makes for them.
        comps["AudioSource"]["fields"]["clip"] = make_voice.clip_path(LESSON_WORDS, make_voice.DEFAULT_VOICE)
    elif o["id"] == "introText":
        comps["Text"]["fields"]["text"] = LESSON_WORDS
    elif o["id"] == "parkPoint":
        vp = comps["VehicleParkingPoint"]["fields"]
        vp["_OnParkingStart"][0]["arg"] = "Hold still on the square"
        vp["_OnParkingFailed"][0]["arg"] = "Stop on the yellow square"
        vp["_OnParkingComplete"] = [call("gc", "GameControllerScript", "ImmedFeedbackSystem", "Well done!"),
                                    call("lesson", "TutorialController", "OnReachedParkingPoint")]
obj("lesson", "Lesson", components=[{"type": "TutorialController"}])
# The steps stay on screen while driving, under the timer and below the panels.
obj("steps", "LessonSteps", "hud", True, [at(640, 160, 760, 56), image((0.02, 0.04, 0.1, 0.7)),
                                          text("START ENGINE, hold the green pedal, stop on the yellow square", 24)])
after = next(i for i, o in enumerate(objects) if o["id"] == "pauseBtn_label")
objects.insert(after + 1, objects.pop())
write("content/scenes/first_run.json", "43_FirstRun")
