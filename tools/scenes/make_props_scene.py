#!/usr/bin/env python3
"""Writes content/scenes/props_test.json: the level test scene (its HUD, controller and coach)
with one of every destination variant, an airport-style stop with its door animation and
cutscene, objective projectors, bobbing markers and guide arrows, a crowd with a cheer, and an
arena of four green and four blue cubes behind a gate. Run from the repository root after
tools/scenes/make_test_scenes.py; the JSON file is what the game reads."""
import json

with open("content/scenes/level_test.json") as f:
    base = json.load(f)
objects = base["objects"]


def add(id, name=None, parent=None, active=True, components=(), tag=None, **pose):
    o = {"id": id}
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    o.update(pose)
    if components:
        o["components"] = list(components)
    objects.append(o)
    return id


def mesh(shape, size, color, **f):
    return {"type": "MeshRenderer", "fields": {"shape": shape, "size": list(size), "color": list(color), **f}}


def trigger(size):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}}


def bob(height=0.5):
    """The bobbing clip the markers play at a quarter speed: up and down in 2 s of clip time."""
    return {"type": "Animation", "fields": {"clips": [{"name": "UpDownAnim", "keys": [
        {"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, height, 0]}, {"time": 2, "position": [0, 0, 0]}]}]}}


def sign(id, at, text_color):
    """A parking sign over a bay: a blue board with a white P, hidden until a hold is seen."""
    add(id, "ParkingSign", active=False, position=at, components=[
        mesh("box", (2.2, 2.2, 0.12), (0.1, 0.3, 0.85, 1), castShadows=False)])
    add(id + "P", "Letter", id, position=[0, 0, -0.07], components=[mesh("box", (0.35, 1.5, 0.02), text_color)])
    add(id + "Bowl", "Letter", id, position=[0.32, 0.35, -0.07], components=[mesh("box", (0.7, 0.65, 0.02), text_color)])


def markers(prefix, centre, half_w, half_l, kind="PlayParkAnimation"):
    ids = []
    x, z = centre
    for k, (dx, dz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        ids.append(add("%s%d" % (prefix, k), "UpDownCube", position=[x + dx * half_w, 0.6, z + dz * half_l], components=[
            mesh("box", (0.5, 0.5, 0.5), (1, 0.85, 0.1, 1)), bob(), {"type": kind}]))
    return ids


def bay_paint(id, at, size, color):
    add(id, "BayPaint", position=[at[0], 0.03, at[1]], components=[
        mesh("plane", (size[0], 1, size[1]), color, castShadows=False)])


def figure(id, parent, at, shirt):
    """A simple person: legs, body and head, cheering on a loop."""
    add(id, "Person", parent, position=at, components=[{"type": "Animation", "fields": {
        "playAutomatically": "Cheer", "clips": [{"name": "Cheer", "keys": [
            {"time": 0, "position": [0, 0, 0]}, {"time": 0.3, "position": [0, 0.25, 0]}, {"time": 0.6, "position": [0, 0, 0]}]}]}}])
    add(id + "Legs", "Legs", id, position=[0, 0.45, 0], components=[mesh("box", (0.4, 0.9, 0.25), (0.2, 0.22, 0.35, 1))])
    add(id + "Body", "Body", id, position=[0, 1.2, 0], components=[mesh("capsule", (0.55, 0.8, 0.35), shirt)])
    add(id + "Head", "Head", id, position=[0, 1.8, 0], components=[mesh("sphere", (0.32, 0.36, 0.32), (0.93, 0.78, 0.62, 1))])
    # Arms up in a V.
    add(id + "ArmL", "Arm", id, position=[-0.42, 1.82, 0], rotation=[0, 0, -50], components=[mesh("box", (0.6, 0.12, 0.12), shirt)])
    add(id + "ArmR", "Arm", id, position=[0.42, 1.82, 0], rotation=[0, 0, 50], components=[mesh("box", (0.6, 0.12, 0.12), shirt)])


SHIRTS = [(0.85, 0.2, 0.2, 1), (0.2, 0.45, 0.85, 1), (0.95, 0.75, 0.15, 1), (0.25, 0.65, 0.35, 1), (0.7, 0.3, 0.75, 1)]

# --- the airport stop, 45 m up the road ---------------------------------------------------------
STOP_Z = 45
bay_paint("stopPaint", (0, STOP_Z), (5, 16), (0.25, 0.75, 0.95, 0.55))
sign("stopSign", [0, 5.5, STOP_Z], (1, 1, 1, 1))
stop_cubes = markers("stopCube", (0, STOP_Z), 2.8, 8.5)
add("arrows", "GuideArrows")
for k in range(3):
    add("arrow%d" % k, "GuideArrow", "arrows", position=[0, 0.6, 14 + 8 * k], components=[
        mesh("box", (1.2, 0.12, 2.2), (0.1, 0.95, 0.4, 1), castShadows=False), bob(0.3), {"type": "PlayArrowAnimation"}])
add("airportCamera", "AirportCamera", active=False, position=[9, 3.5, STOP_Z - 8], rotation=[10, -40, 0], components=[
    {"type": "Camera", "fields": {"fieldOfView": 55, "nearClip": 0.3, "farClip": 600, "depth": 5}}])
add("airportCut", "AirportCutscene", components=[{"type": "Cutscene", "fields": {"duration": 8}}])
add("doorTrack", "DoorTrack", components=[{"type": "ActorTrack", "fields": {"cutscene": {"ref": "airportCut"}, "keys": [
    {"time": 0, "rotation": [0, 0, 0]}, {"time": 1.5, "rotation": [0, -100, 0]},
    {"time": 6, "rotation": [0, -100, 0]}, {"time": 7.5, "rotation": [0, 0, 0]}]}}])
add("passengers", "Passengers", active=False, position=[5, 0, STOP_Z])
for k in range(4):
    figure("passenger%d" % k, "passengers", [0.2 * k, 0, -3 + 2 * k], SHIRTS[k])
add("passengerScript", "PassengerScript", components=[
    {"type": "subObjectiveAnimationActivate", "enabled": False, "fields": {"animationCharacters": {"ref": "passengers"}}}])
add("minimapRoot", "MiniMap", tag="MiniMap")
add("stopMark", "StopMark", position=[0, 0, STOP_Z], components=[{"type": "MinimapMarker", "fields": {"color": [0.25, 0.75, 0.95, 1]}}])
add("finalMark", "FinalMark", active=False, position=[0, 0, 130], components=[{"type": "MinimapMarker", "fields": {"color": [0.2, 0.9, 0.3, 1]}}])
add("stop", "AirportStop", position=[0, 2, STOP_Z], components=[
    trigger((5, 4, 16)), {"type": "MinimapMarker"},
    {"type": "subObjective", "fields": {
        "parkingSign": {"ref": "stopSign"}, "upDownCubes": [{"ref": i} for i in stop_cubes],
        "Airport": {"ref": "airportCut"}, "animationCamera": {"ref": "airportCamera"},
        "minimap_projection": {"ref": "finalMark"}, "subObjective_minimap_projection": {"ref": "stopMark"},
        "final_distination": {"ref": "finalBay"}, "busDoorAnimationLeft": {"ref": "doorTrack"},
        "velkCanvas": {"ref": "controls"}, "velkCanvasDeactivateTime": 7,
        "busPosition": [0, 1.2, STOP_Z], "busRotation": [0, 0, 0], "script": {"ref": "passengerScript"}}}])
# A glowing ring over the stop, its texture drifting.
add("stopGlow", "StopGlow", position=[0, 0.05, STOP_Z], components=[
    mesh("plane", (7, 1, 7), (0.4, 0.85, 1, 0.55), texture="disc.png", castShadows=False), {"type": "RotateGlow"}])
add("arrowRemover", "ArrowRemover", components=[
    {"type": "remove_arrowpointers", "fields": {"arrows": {"ref": "arrows"}, "aro": {"ref": "stop"}}}])

# --- the final bay, revealed by the stop, with a projector over it -------------------------------
FINAL_Z = 130
bay_paint("finalPaint", (0, FINAL_Z), (5, 16), (0.2, 0.9, 0.3, 0.5))
sign("finalSign", [0, 5.5, FINAL_Z], (1, 1, 1, 1))
final_cubes = markers("finalCube", (0, FINAL_Z), 2.8, 8.5)
add("wrongWay", "WrongWay", active=False, position=[0, 4, FINAL_Z - 9], components=[
    mesh("box", (3, 1, 0.1), (0.9, 0.1, 0.1, 1), castShadows=False)])
add("finalBay", "FinalBay", active=False, position=[0, 2, FINAL_Z], components=[
    trigger((5, 4, 16)),
    {"type": "FinalDestination1", "fields": {"parkingSign": {"ref": "finalSign"}, "upDownCubes": [{"ref": i} for i in final_cubes],
                                             "desiredTag": "Player", "gameManagerScript": {"ref": "gc"}, "msg": {"ref": "wrongWay"}}}])
# The projector over the final bay appears with it.
add("projector", "Projector", "finalBay", position=[0, 12, 0], components=[
    {"type": "ObjectiveProjectorScript", "fields": {"objectiveTransform": {"ref": "finalPaint"}}}])
add("beam", "Beam", "projector", position=[0, -7, 0], components=[
    mesh("cylinder", (3.5, 14, 3.5), (0.3, 1, 0.45, 0.22), castShadows=False)])
add("glow", "Glow", "projector", position=[0, -13.92, 0], components=[
    mesh("plane", (6, 1, 6), (0.4, 1, 0.5, 0.6), texture="disc.png", castShadows=False), {"type": "RotateGlow"}])

# --- the other final variants, beside the road ---------------------------------------------------
bay_paint("checkPaint", (-13, 80), (5, 14), (1, 0.55, 0.1, 0.5))
sign("checkSign", [-13, 5.5, 80], (1, 1, 1, 1))
add("checkBay", "CheckBay", position=[-13, 2, 80], rotation=[0, 180, 0], components=[
    trigger((5, 4, 14)),
    {"type": "FinalDestinationCheck", "fields": {"parkingSign": {"ref": "checkSign"}, "reverseParking": True,
                                                 "desiredTag": "Player", "gameManagerScript": {"ref": "gc"}}}])
bay_paint("hillPaint", (13, 170), (5, 14), (0.8, 0.35, 0.9, 0.5))
sign("hillSign", [13, 5.5, 170], (1, 1, 1, 1))
add("hillEnd", "HillFinalPosition", position=[13, 1.2, 176])
add("hillCut", "HillCutscene", components=[{"type": "Cutscene", "fields": {"duration": 4}}])
add("hillBay", "HillBay", position=[13, 2, 170], components=[
    trigger((5, 4, 14)),
    {"type": "FinalDestinationhilliBus", "fields": {"parkingSign": {"ref": "hillSign"}, "desiredTag": "Player",
                                                    "gameManagerScript": {"ref": "gc"}, "invoketym": 3, "isCutsceneRequired": True,
                                                    "cutscene": {"ref": "hillCut"}, "truckFinalPosition": {"ref": "hillEnd"}}}])
add("closingPose", "ClosingPose", position=[0, 1.2, 200])
add("closingCut", "ClosingCutscene", components=[{"type": "Cutscene", "fields": {"duration": 6}}])
add("closingCamera", "ClosingCamera", active=False, position=[-8, 3, 195], rotation=[8, 50, 0], components=[
    {"type": "Camera", "fields": {"fieldOfView": 55, "depth": 5}}])
add("leftDoorTrack", "LeftDoorTrack", components=[{"type": "ActorTrack", "fields": {"cutscene": {"ref": "closingCut"}, "keys": [
    {"time": 0, "rotation": [0, 0, 0]}, {"time": 1.2, "rotation": [0, -95, 0]}]}}])
add("rightDoorTrack", "RightDoorTrack", components=[{"type": "ActorTrack", "fields": {"cutscene": {"ref": "closingCut"}, "keys": [
    {"time": 0, "rotation": [0, 0, 0]}, {"time": 1.2, "rotation": [0, 95, 0]}]}}])
add("greeters", "Greeters", active=False, position=[5, 0, 200])
for k in range(3):
    figure("greeter%d" % k, "greeters", [0, 0, -2 + 2 * k], SHIRTS[k + 2])
add("closing", "ClosingAnimation", active=False, components=[{"type": "destinationAnimation", "fields": {
    "animationCharaters": {"ref": "greeters"}, "busPosition": {"ref": "closingPose"}, "destination_cutscene": {"ref": "closingCut"},
    "destinationAnimationCamera": {"ref": "closingCamera"}, "busDoorAnimationLeft": {"ref": "leftDoorTrack"},
    "busDoorAnimationRight": {"ref": "rightDoorTrack"}, "velkCanvas": {"ref": "controls"}, "velkCanvasDeactivateTime": 5}}])

# --- a crowd by the road, and a cheer the coach switches -----------------------------------------
add("crowdStand", "CrowdStand", position=[9, 0, 100], components=[
    {"type": "PeopleActive", "fields": {"people": {"ref": "crowd"}, "distanceFromGangster": 50}}])
add("crowd", "Crowd", "crowdStand", active=False)
for k in range(5):
    figure("fan%d" % k, "crowd", [0.6 * (k % 2), 0, -4 + 2 * k], SHIRTS[k])
add("cheer", "CheerVolume", position=[0, 2, 100], components=[
    trigger((8, 4, 4)),
    {"type": "AudioSource", "fields": {"clip": "sounds/cheer.wav", "loop": True, "volume": 0.8, "minDistance": 12, "spatialBlend": 1}},
    {"type": "cheeringSound", "fields": {"cheering": {"ref": "cheer"}, "soundactivate": True}}])

# --- the arena: four green cubes, then four blue ones, open the gate -----------------------------
ARENA_Z = 240
add("arena", "Arena", components=[{"type": "Arena_CubeControls", "fields": {
    "blueCubes": {"ref": "blueCubes"}, "objective": {"ref": "arenaGate"}}}])
for k in range(4):
    add("green%d" % k, "GreenCube", tag="green", position=[-3 + 2 * (k % 2) * 3, 1.2, ARENA_Z + 10 * k], components=[
        trigger((2, 2, 2)), mesh("box", (1.4, 1.4, 1.4), (0.15, 0.9, 0.3, 1)), {"type": "Level5_Rounds"}])
add("blueCubes", "BlueCubes", active=False)
for k in range(4):
    add("blue%d" % k, "BlueCube", "blueCubes", tag="blue", position=[3 - 2 * (k % 2) * 3, 1.2, ARENA_Z + 5 + 10 * k], components=[
        trigger((2, 2, 2)), mesh("box", (1.4, 1.4, 1.4), (0.15, 0.4, 0.95, 1)), {"type": "Level5_Rounds"}])
add("arenaGate", "ArenaGate", active=False, position=[0, 0, ARENA_Z + 50])
for side in (-1, 1):
    add("gatePost%d" % (side + 1), "GatePost", "arenaGate", position=[side * 5, 3, 0], components=[
        mesh("box", (0.8, 6, 0.8), (0.95, 0.8, 0.2, 1))])
add("gateTop", "GateTop", "arenaGate", position=[0, 6.2, 0], components=[mesh("box", (10.8, 0.8, 0.8), (0.95, 0.8, 0.2, 1))])
add("arenaSign", "ArenaSign", position=[0, 5, ARENA_Z - 6], components=[
    mesh("box", (6, 1.4, 0.1), (0.1, 0.1, 0.15, 1), castShadows=False),
    {"type": "textDeactivate", "fields": {"flags": {"ref": "arena"}, "cube1": {"ref": "flagL"}, "cube2": {"ref": "flagR"}}}])
# What to collect, on the sign: four green squares over four blue ones.
for k in range(4):
    for row, colour in ((0, (0.15, 0.9, 0.3, 1)), (1, (0.15, 0.4, 0.95, 1))):
        add("signCube%d%d" % (row, k), "SignCube", "arenaSign", position=[-1.95 + 1.3 * k, 0.28 - 0.56 * row, -0.06],
            components=[mesh("box", (0.42, 0.42, 0.02), colour, castShadows=False)])
for id, x in (("flagL", -5), ("flagR", 5)):
    add(id, "GateFlag", active=False, position=[x, 7.5, ARENA_Z + 50], components=[mesh("box", (1.6, 1, 0.05), (0.95, 0.2, 0.2, 1))])

# --- weather the coach switches: leaves start falling at z 60, the snow ahead stops at z 140 -------
def particles(**f):
    return {"type": "ParticleSystem", "fields": {"playOnEnable": False, "speed": 0.6, "speedSpread": 0.5, "drag": 0.3,
                                                 "lifetimeSpread": 0.2, **f}}


add("leaves", "Leaves", active=False, position=[0, 9, 85], components=[particles(
    rate=40, lifetime=7, emitBox=[30, 2, 40], startSize=0.35, endSize=0.3, gravity=[0.3, -1.2, 0],
    startColor=[0.85, 0.45, 0.1, 1], midColor=[0.75, 0.3, 0.08, 1], midAt=0.5, endColor=[0.55, 0.3, 0.1, 0.8], seed=3)])
add("leavesOn", "LeavesVolume", position=[0, 2, 60], components=[
    trigger((12, 4, 2)), {"type": "effect_activate", "fields": {"leaves": {"ref": "leaves"}}}])
add("snow", "Snow", position=[0, 14, 175], components=[particles(
    rate=400, lifetime=9, emitBox=[50, 2, 130], startSize=0.32, endSize=0.3, gravity=[0, -1.5, 0],
    startColor=[1, 1, 1, 0.95], midColor=[1, 1, 1, 0.95], endColor=[1, 1, 1, 0.7], seed=5)])
add("snowOff", "SnowVolume", position=[0, 2, 140], components=[
    trigger((12, 4, 2)), {"type": "effect_deactivate", "fields": {"snow": {"ref": "snow"}}}])
# Confetti over the arena gate the moment it opens.
add("confetti", "Confetti", "arenaGate", position=[0, 8, 0], components=[{"type": "ParticleSystem", "fields": {
    "burstCount": 160, "lifetime": 3.5, "speed": 7, "upward": 0.9, "startSize": 0.3, "endSize": 0.25,
    "startColor": [1, 0.85, 0.1, 1], "midColor": [0.95, 0.25, 0.35, 1], "midAt": 0.5, "endColor": [0.2, 0.6, 1, 0.6],
    "gravity": [0, -4, 0], "drag": 1.2, "seed": 9}}])

# The photo key: C writes a picture of the screen, four times its size, into the pictures folder.
add("photoKey", "PhotoKey", components=[{"type": "screns"}])

base["name"] = "PropsTest"
with open("content/scenes/props_test.json", "w") as f:
    json.dump(base, f, indent=1)
    f.write("\n")
