#!/usr/bin/env python3
"""Writes content/scenes/level_cameras.json, the cameras and cutscenes test level (and its variant
level_dashboard.json with an authored coach and the dashboard rig): the test level of
level_test.json with the camera manager on its rig, fixed cameras along the road, the intro's
fly-through, a cutscene trigger with a 12.5 s timeline and subtitles, a timeline end watcher, a
pair of sequencer cutscenes on an entry zone, a crash wall that shakes the camera, the minimap and
the follow marker. Run from the repository root after make_test_scenes.py."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui import call, rect  # noqa: E402

scene = json.load(open("content/scenes/level_test.json"))
scene["name"] = "2_LevelCameras"
objects = scene["objects"]
by_id = {o["id"]: o for o in objects}


def add(o, before=None):
    assert o["id"] not in by_id, "id used twice: " + o["id"]
    if before:
        objects.insert(objects.index(by_id[before]), o)
    else:
        objects.append(o)
    by_id[o["id"]] = o
    return o["id"]


def look(frm, to):
    """Euler degrees [pitch, yaw, 0] of a camera at `frm` looking at `to` (pitch > 0 looks down)."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 2), round(math.degrees(math.atan2(dx, dz)), 2), 0]



def box(size, color, **f):
    return {"type": "MeshRenderer", "fields": dict(shape="box", size=size, color=color, **f)}


def ref(i):
    return {"ref": i}



# The rig: chase (authored), orbit (off until asked), the lens, the manager and the shake.
rig = by_id["camera"]
rig["components"] += [
    {"type": "OrbitCamera", "enabled": False, "fields": {"distance": 14, "height": 4, "degreesPerSecond": 25}},
    {"type": "VirtualCamera", "fields": {"fieldOfView": 60}},
    {"type": "VelkCamManager", "fields": {"mainFixedCamera": ref("fixedCams")}},
    {"type": "CameraShake"},
]

# Fixed cameras on posts beside the road; the nearest one shows the coach in view 5.
add({"id": "fixedCams", "name": "FixedCameras", "components": [{"type": "FixedCameraSystem"}]})
for n, (x, z) in enumerate([(-9, 30), (9, 125), (-9, 175), (9, 225)]):
    post = f"post{n}"
    add({"id": post, "name": f"FixedCamera{n}", "parent": "fixedCams", "position": [x, 5.5, z],
         "rotation": look([x, 5.5, z], [0, 1, z + 20]),
         "components": [{"type": "Camera", "enabled": False, "fields": {"fieldOfView": 50, "farClip": 400, "depth": 5}}]})
    add({"id": f"pole{n}", "name": "CameraPole", "position": [x, 2.6, z],
         "components": [box([0.25, 5.2, 0.25], [0.35, 0.37, 0.4, 1])]})

# The intro's fly-through: over the town to behind the coach in the five seconds of the intro.
poses, at = [], [0, 1.5, 20]
for t, p in [(0, [-40, 45, -70]), (2.5, [35, 22, 40]), (5, [0, 6.5, -14])]:
    poses.append({"time": t, "position": p, "rotation": look(p, at if t < 5 else [0, 2, 6])})
add({"id": "fly", "name": "FlyThrough", "position": poses[0]["position"],
     "components": [{"type": "Camera", "enabled": False, "fields": {"fieldOfView": 55, "farClip": 800, "depth": 10}},
                    {"type": "FlyThrough", "fields": {"poses": poses}}]})
gc = next(c for c in by_id["gc"]["components"] if c["type"] == "GameControllerScript")["fields"]
gc["_flythrough"] = ref("fly")

# The HUD (y grows downwards): subtitles low in the middle, the minimap in the top left corner, the
# reverse camera under the timer like a mirror.
add({"id": "subtitle", "name": "Subtitle", "parent": "hud",
     "components": [rect((0.5, 1), (900, 56), (0, -170)),
                    {"type": "Text", "fields": {"text": "", "fontSize": 34, "color": [0, 0, 0, 0], "alignment": "center"}}]})
add({"id": "minimapFrame", "name": "MinimapFrame", "parent": "hud", "tag": "MiniMap",
     "components": [rect((0, 0), (236, 236), (136, 136)), {"type": "Image", "fields": {"color": [0.1, 0.12, 0.16, 0.85]}}]})
add({"id": "minimap", "name": "Minimap", "parent": "minimapFrame",
     "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [6, 6], "offsetMax": [-6, -6]}},
                    {"type": "Image", "fields": {"picture": "rt:minimap"}}]})
add({"id": "reverseView", "name": "ReverseView", "parent": "hud",
     "components": [rect((0.5, 0), (320, 180), (0, 200)), {"type": "Image", "fields": {"picture": "rt:reverse"}}]})

# The minimap's overhead camera: follows the coach from 10 s in, turned with it.
add({"id": "minimapCam", "name": "MinimapCamera", "position": [0, 120, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "fields": {"targetTexture": "minimap", "orthographic": True,
                                                  "orthographicSize": 45, "farClip": 300, "depth": -1}},
                    {"type": "minimapRotation"}]})
# What the minimap marks: the objective at the road's end and the stops along it.
add({"id": "mapObjective", "name": "Objective", "position": [0, 0.05, 300],
     "components": [box([6, 0.1, 10], [0.2, 0.9, 0.3, 0.5]),
                    {"type": "MinimapMarker", "fields": {"color": [0.2, 1, 0.3, 1], "size": 22}}]})
for n, z in enumerate([55, 185]):
    add({"id": f"stop{n}", "name": "BusStop", "position": [8.5, 1.3, z],
         "components": [box([1.2, 2.6, 3], [0.95, 0.55, 0.1, 1]),
                        {"type": "MinimapMarker", "fields": {"color": [1, 0.6, 0.1, 1], "size": 16}}]})

# The follow marker: a flat plate under the coach, its footprint (followObject is called by the script).
add({"id": "followMarker", "name": "FollowMarker",
     "components": [box([1, 1, 1], [0.3, 0.8, 1.0, 0.45], castShadows=False), {"type": "FollowScript"}]})

# An entry zone: a welcome sign goes up as the coach drives in and down as it leaves.
add({"id": "sign", "name": "WelcomeSign", "position": [-7.5, 3, 40], "active": False,
     "components": [box([0.3, 2, 5], [0.15, 0.45, 0.9, 1])]})
add({"id": "signUp", "name": "SignUp", "components": [{"type": "Cutscene", "fields": {
    "steps": [{"time": 0, "kind": "activate", "target": ref("sign")}], "duration": 0.5}}]})
add({"id": "signDown", "name": "SignDown", "components": [{"type": "Cutscene", "fields": {
    "steps": [{"time": 0.5, "kind": "deactivate", "target": ref("sign")}], "duration": 0.5}}]})
add({"id": "zone", "name": "WelcomeZone", "position": [0, 2, 40],
     "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [12, 4, 6]}},
                    {"type": "scriptforCutscene", "fields": {"cutscene": ref("signUp"), "close": ref("signDown")}}]})

# The stop cutscene: the coach is held for 12.5 s while a camera swings past and the subtitles run.
cam_from, cam_to, coach_at = [30, 8, 88], [16, 6, 99], [0, 2, 96]
start, end = look(cam_from, coach_at), look(cam_to, coach_at)


add({"id": "cutCam", "name": "CutsceneCamera", "position": cam_from, "rotation": start, "active": False,
     "components": [{"type": "Camera", "fields": {"fieldOfView": 45, "farClip": 500, "depth": 8}}]})
swing = [cam_to[i] - cam_from[i] for i in range(3)]
subs = [(0.5, 4.5, "Passengers are waiting at the stop ahead.", [1, 1, 1, 1]),
        (4.0, 4.5, "Hold the coach still while they board.", [1, 0.85, 0.3, 1]),
        (8.0, 4.0, "All aboard. Off you go!", [0.5, 1, 0.55, 1])]
tracks = [
    {"type": "activation", "bound": ref("cutCam"), "clips": [{"start": 0, "duration": 12.5}]},
    {"type": "transform", "bound": ref("cutCam"), "clips": [{"start": 0, "duration": 12.5, "data": {
        "easing": "easeInOut",
        "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 12.5, "position": swing, "rotation": [0, end[1] - start[1], 0]}]}}]},
    {"type": "SubtitleTrack", "bound": ref("subtitle"), "clips": [
        {"start": s, "duration": d, "easeIn": 0.5, "easeOut": 0.5, "data": {"text": t, "color": c}} for s, d, t, c in subs]},
]
add({"id": "director", "name": "CutsceneDirector", "components": [{"type": "Timeline", "fields": {"tracks": tracks, "length": 12.5}}]})
add({"id": "cutTrigger", "name": "CutsceneTrigger", "position": [0, 2, 100],
     "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [12, 4, 4]}},
                    {"type": "StopPlayerAndPlayCutscene", "fields": {"director": ref("director"),
                                                                    "OnEndOfCutscene": [call("gc", "GameControllerScript", "CutScene", False)]}}]})
add({"id": "watcher", "name": "CutsceneWatcher", "components": [{"type": "TimelineEndEvent", "fields": {
    "director": ref("director"),
    "onEndEvent": [call("gc", "GameControllerScript", "ImmedFeedbackSystem", "Well waited!")]}}]})

# The boarding story, told by the sequencer while the stop holds the coach: a cut to a camera by
# the doors, the doors of whichever coach is driven swing open, the camera glides round the side,
# the doors close and the view goes back (to the stop's swinging camera, then to play).
door_view = [1.3, 1.5, 94]
door_cam = [11, 3, 83]
add({"id": "doorCam", "name": "DoorCamera", "position": door_cam, "rotation": look(door_cam, door_view), "active": False,
     "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClip": 400, "depth": 9}}]})
glide = [[13.5, 4, 93], [10, 5.5, 104]]
doors = ["door", "LeftDoor", "RightDoor"]
story = ([{"time": 0, "kind": "camera", "target": ref("doorCam")}] +
         [{"time": 0.4, "kind": "animate", "targetTag": t, "clip": "open"} for t in doors] +
         [{"time": 0.4, "kind": "wait", "until": "animation", "targetTag": "LeftDoor", "clip": "open", "duration": 3},
          {"time": 0.8, "kind": "move", "target": ref("doorCam"), "duration": 3.5,
           "path": [{"position": p, "rotation": look(p, door_view)} for p in glide]}] +
         [{"time": 4.6, "kind": "animate", "targetTag": t, "clip": "close"} for t in doors] +
         [{"time": 4.6, "kind": "wait", "until": "animation", "targetTag": "LeftDoor", "clip": "close", "duration": 3},
          {"time": 5.6, "kind": "camera"}])
add({"id": "boarding", "name": "BoardingStory", "components": [{"type": "Cutscene", "fields": {"steps": story}}]})
add({"id": "storyZone", "name": "BoardingZone", "position": [0, 2, 100],
     "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [12, 4, 4]}},
                    {"type": "scriptforCutscene", "fields": {"cutscene": ref("boarding")}}]})

# A crash wall across the road near its end: hitting it shakes the camera (and costs points).
add({"id": "wall", "name": "CrashWall", "position": [0, 1.5, 262],
     "components": [box([14, 3, 1], [0.75, 0.2, 0.15, 1]),
                    {"type": "BoxCollider", "fields": {"size": [14, 3, 1]}},
                    {"type": "CollisionEvents", "fields": {"tag": "Player", "minSpeed": 2,
                                                          "onHit": [call("camera", "CameraShake", "DoShake")]}}]})

# The camera button beside the pause button, shown with the other controls when play begins.
add({"id": "cameraBtn", "name": "CameraButton", "parent": "hud", "active": False,
     "components": [rect((1, 0), (84, 84), (-156, 56)), {"type": "Image", "fields": {"picture": "camera.png"}},
                    {"type": "Button", "fields": {"onClick": [call("camera", "VelkCamManager", "ChangeCamera")]}}]})
gc["controls"].append(ref("cameraBtn"))

with open("content/scenes/level_cameras.json", "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")

# The dashboard variant: the coach is placed in the scene (the level spawns none), and the rig runs
# VelkCamManagerchange, whose target is authored, with the dashboard overlay shown in the cockpit view.
import copy

dash_scene = copy.deepcopy(scene)
dash_scene["name"] = "2_LevelDashboard"
objs = dash_scene["objects"]
ids = {o["id"]: o for o in objs}
objs.remove(ids["reverseView"])
objs.insert(objs.index(ids["camera"]), {"id": "coach", "name": "Coach_0", "template": "templates/vehicles/coach_0.json",
                                        "position": [0, 0.5, 0]})
gcf = next(c for c in ids["gc"]["components"] if c["type"] == "GameControllerScript")["fields"]
gcf["RequiredVehicleInLevel"] = 4  # a learner's vehicle: none in the catalogue, so the placed coach drives
gcf["playerRef"] = ref("coach")
rig = ids["camera"]
rig["components"] = [c for c in rig["components"] if c["type"] != "VelkCamManager"] + [
    {"type": "VelkCamManagerchange", "fields": {"mainFixedCamera": ref("fixedCams"), "target": ref("coach"),
                                                "dashboardUI": ref("camDash")}}]
next(c for c in ids["cameraBtn"]["components"] if c["type"] == "Button")["fields"]["onClick"] = [
    call("camera", "VelkCamManagerchange", "ChangeCamera")]
hud_at = objs.index(ids["subtitle"])
gauges = [("camDashRpm", "EngineSpeed", -150), ("camDashKmh", "RoadSpeed", 0), ("camDashGear", "Gear", 150)]
dash = [{"id": "camDash", "name": "CockpitDashboard", "parent": "hud", "active": False,
         "components": [rect((0.5, 1), (470, 64), (0, -158)), {"type": "Image", "fields": {"color": [0.05, 0.06, 0.08, 0.8]}},
                        {"type": "VelkDashboardInputs", "fields": dict(vehicle=ref("coach"), rpmText=ref("camDashRpm"),
                                                                     kmhText=ref("camDashKmh"), gearText=ref("camDashGear"))}]}]
for gid, name, x in gauges:
    dash.append({"id": gid, "name": name, "parent": "camDash",
                 "components": [rect((0.5, 0.5), (150, 50), (x, 0)),
                                {"type": "Text", "fields": {"text": "", "fontSize": 28, "color": [0.6, 0.95, 1, 1], "alignment": "center"}}]})
assert not any(o["id"] in ids for o in dash), "id used twice"
objs[hud_at:hud_at] = dash

with open("content/scenes/level_dashboard.json", "w") as f:
    json.dump(dash_scene, f, indent=1)
    f.write("\n")
