#!/usr/bin/env python3
"""Writes the luggage and hazards test level (content/scenes/level_luggage.json) and the loaded
luggage coaches it spawns (content/templates/vehicles/luggage_loaded_N.json). The level takes its
screens from the level test scene and adds its own world: a straight road with a rock slide and
two barrels, a sharp right bend at a quay with the sea straight ahead, luggage volumes along the
road and beside the bend, and a pond behind the start. Run from the repository root; it ends by
running tools/make_voice/make_voice.py, which points the spoken intro at its clip."""
import copy
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui  # noqa: E402
from ui import image, rect, text  # noqa: E402

# --- the loaded luggage coaches -----------------------------------------------------------------
CASE_COLOURS = [[0.85, 0.2, 0.15, 1], [0.15, 0.45, 0.8, 1], [0.95, 0.75, 0.1, 1], [0.2, 0.6, 0.3, 1]]
CASE_Z = [-2.6, -1.0, 0.6, 2.2]


def loaded_coach(v):
    rack = next(o for o in json.load(open(f"content/templates/vehicles/luggage_{v}.json"))["objects"]
                if o["id"] == "rack")
    rack_len = rack["components"][0]["fields"]["size"][2]
    top = rack["position"][1] + 0.15
    # The coach itself is recorded by its template; the cases by their own Rewindable.
    objects = [{"id": "root", "template": f"templates/vehicles/luggage_{v}.json", "components": [
        {"type": "LuggageDeParenter", "fields": {"ObjectsToOrphan": [{"ref": f"case{i}"} for i in range(4)]}}]}]
    # A low rail at the back of the rack holds the cases while the coach pulls away; braking
    # and turns can still throw them off the front and the sides.
    objects.append({"id": "rail", "name": "RackRail", "parent": "root", "tag": "Player",
                    "position": [0, top + 0.15, -rack_len / 2 + 0.1], "components": [
                        {"type": "BoxCollider", "fields": {"size": [2.25, 0.3, 0.2]}},
                        {"type": "MeshRenderer", "fields": {"shape": "box", "size": [2.25, 0.3, 0.2],
                                                            "color": [0.25, 0.25, 0.27, 1]}}]})
    for i, (z, colour) in enumerate(zip(CASE_Z, CASE_COLOURS)):
        size = [0.95, 0.55, 0.75] if i % 2 == 0 else [0.8, 0.65, 0.6]
        objects.append({"id": f"case{i}", "name": f"Case{i}", "parent": "root", "tag": "Luggage",
                        "position": [0.35 if i % 2 else -0.3, top + size[1] / 2 + 0.005, z], "components": [
                            {"type": "Rigidbody", "fields": {"mass": 20, "angularDrag": 0.2}},
                            {"type": "BoxCollider", "fields": {"size": size}},
                            {"type": "MeshRenderer", "fields": {"shape": "box", "size": size, "color": colour}},
                            {"type": "Rewindable"},
                            {"type": "LuggageBody"},
                            # A thud when a case lands, as loud as it landed hard.
                            {"type": "AudioSource", "fields": {"minDistance": 5, "spatialBlend": 1}},
                            {"type": "ImpactSound", "fields": {"clip": "sounds/thud.wav", "softImpulse": 10,
                                                               "hardImpulse": 200}}]})
    with open(f"content/templates/vehicles/luggage_loaded_{v}.json", "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


for v in range(3):
    loaded_coach(v)

# --- the level ----------------------------------------------------------------------------------
base = json.load(open("content/scenes/level_test.json"))["objects"]
objects = [o for o in base if o["id"] != "gc"]
gc_fields = copy.deepcopy(next(o for o in base if o["id"] == "gc")["components"][0]["fields"])
by_id = {o["id"]: o for o in objects}
obj = ui.adder(objects, by_id)



def box(size, colour, collider=True, trigger=False, center=None):
    out = []
    if collider:
        f = {"size": size}
        if trigger:
            f["isTrigger"] = True
        out.append({"type": "BoxCollider", "fields": f})
    if colour:
        m = {"shape": "box", "size": size, "color": colour}
        if center:
            m["center"] = center
        out.append({"type": "MeshRenderer", "fields": m})
    return out


def plane(size, colour):
    return [{"type": "MeshRenderer", "fields": {"shape": "plane", "size": [size[0], 1, size[1]], "color": colour,
                                                "castShadows": False}}]





def gc(op, arg=None):
    c = {"target": {"ref": "gc"}, "component": "GameControllerScript", "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def button(id, name, parent, anchor, size, offset, label, calls, color, active=True):
    obj(id, name, parent, active, [rect(anchor, size, offset), image(color),
                                   {"type": "Button", "fields": {"onClick": calls}}])
    obj(id + "_label", "Label", id, True, [text(label, 30)])
    return id


# World: sun and sky, land ending at a quay, roads, the sea, a pond behind the start.
objects.insert(0, {"id": "sun", "name": "Sun", "rotation": [50, 30, 0], "components": [
    {"type": "SunLight", "fields": {"color": [1, 0.96, 0.88, 1], "intensity": 1.1, "ambient": [0.42, 0.45, 0.5, 1],
                                    "shadows": True}},
    {"type": "Environment", "fields": {"skyTop": [0.28, 0.5, 0.85, 1], "skyBottom": [0.78, 0.86, 0.95, 1],
                                       "fogColor": [0.78, 0.86, 0.95, 1], "fogStart": 90, "fogEnd": 520}}]})
obj("land", "Land", position=[0, -0.5, 10], components=box([220, 1, 220], [0.36, 0.55, 0.27, 1]))
obj("quayWall", "QuayWall", position=[0, -2.5, 120.4], components=box([220, 4, 0.8], [0.55, 0.53, 0.5, 1]))
obj("seaFloor", "SeaFloor", position=[0, -9, 180], components=box([240, 1, 120], [0.5, 0.45, 0.35, 1]))
obj("roadStraight", "Road", position=[0, 0.01, 48], components=plane([10, 124], [0.22, 0.22, 0.24, 1]))
obj("roadBend", "Road", position=[48, 0.012, 105], components=plane([106, 10], [0.22, 0.22, 0.24, 1]))
for i, z in enumerate(range(-4, 100, 9)):
    obj(f"line{i}", "RoadLine", position=[0, 0.02, z], components=plane([0.3, 3], [0.95, 0.95, 0.9, 1]))
obj("bendSign", "BendSign", position=[-6.5, 1.6, 92], components=box([0.1, 3.2, 0.1], [0.6, 0.6, 0.62, 1], False) +
    [{"type": "MeshRenderer", "fields": {"shape": "box", "size": [0.1, 0.9, 0.9], "center": [0, 1.3, 0],
                                         "color": [1, 0.55, 0.05, 1]}}])
obj("sea", "Sea", position=[0, -3.5, 180], components=box([240, 5, 118], None, trigger=True) + [
    {"type": "ontriggersea"}])
obj("seaSurface", "SeaSurface", position=[0, -0.9, 180], components=[
    {"type": "WaterSurface", "fields": {"size": [240, 0, 118], "waveHeight": 0.18, "waveLength": 7,
                                        "waveSpeed": 1.3}}])
obj("pond", "Pond", position=[0, 0.6, -34], components=box([26, 1.2, 18], None, trigger=True) + [
    {"type": "waterCollision", "fields": {"gameManagerScript": {"ref": "gc"}}}])
obj("pondSurface", "PondSurface", position=[0, 0.14, -34], components=[
    {"type": "WaterSurface", "fields": {"size": [26, 0, 18], "deepColor": [0.05, 0.25, 0.3, 0.92],
                                        "shallowColor": [0.2, 0.5, 0.45, 0.8], "waveHeight": 0.04,
                                        "waveLength": 3, "waveSpeed": 0.6}}])
obj("pondBank", "PondBank", position=[0, 0.05, -34], components=plane([28, 20], [0.45, 0.4, 0.3, 1]))

# Luggage volumes on the ground, where a thrown case lands: along both roads and beside the bend.
for id, pos, size in [("luggageRoad", [0, 0.6, 48], [16, 1.2, 124]),
                      ("luggageBend", [-14, 0.6, 110], [12, 1.2, 20]),
                      ("luggageRoad2", [52, 0.6, 108], [100, 1.2, 16])]:
    obj(id, "LuggageVolume", position=pos, components=box(size, None, trigger=True) + [{"type": "LuggageTrigger"}])

# A rock slide off a cliff beside the road; the slide starts as the coach passes z = 30.
obj("cliff", "Cliff", position=[-13, 3, 46], components=box([8, 6, 16], [0.5, 0.45, 0.4, 1]))
rocks = []
for i, z in enumerate([40, 44, 48, 52]):
    rocks.append(obj(f"rock{i}", f"Rock{i}", position=[-8.2, 6.8, z], components=[
        {"type": "Rigidbody", "fields": {"mass": 400, "isKinematic": True}},
        {"type": "SphereCollider", "fields": {"radius": 0.8}},
        {"type": "MeshRenderer", "fields": {"shape": "sphere", "size": [1.6, 1.6, 1.6], "color": [0.45, 0.4, 0.36, 1]}},
        {"type": "Rewindable"}]))
obj("rockSlide", "RockSlideTrigger", position=[0, 1.5, 30], components=box([10, 3, 2], None, trigger=True) + [
    {"type": "triggerStone", "fields": {"SnowStone": [{"ref": r} for r in rocks]}}])

# Two barrels: one in the lane, one on the verge; each with its own explosion.
for i, pos in enumerate([[0, 0.6, 62], [4.4, 0.6, 78]]):
    obj(f"explosion{i}", f"Explosion{i}", active=False, position=[pos[0], 1.2, pos[2]], components=[
        {"type": "ParticleSystem", "fields": {"burstCount": 80, "lifetime": 1.3, "speed": 8, "upward": 0.9,
                                              "startSize": 0.8, "endSize": 3.2, "startColor": [1, 0.95, 0.6, 1],
                                              "midColor": [1, 0.42, 0.06, 0.95], "midAt": 0.3,
                                              "endColor": [0.22, 0.2, 0.19, 0], "gravity": [0, 2, 0],
                                              "drag": 2.2, "seed": 11 + i}}])
    obj(f"barrel{i}", f"Barrel{i}", position=pos, components=[
        {"type": "Rigidbody", "fields": {"mass": 80}},
        {"type": "BoxCollider", "fields": {"size": [0.8, 1.2, 0.8]}},
        {"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [0.8, 1.2, 0.8], "color": [0.8, 0.15, 0.1, 1]}},
        {"type": "explosionactive", "fields": {"barrel": {"ref": f"barrel{i}"}, "particle": {"ref": f"explosion{i}"}}},
        {"type": "Rewindable"}])

obj("rewindMusic", "RewindMusic", components=[
    {"type": "AudioSource", "fields": {"clip": "sounds/music_loop.wav", "loop": True, "volume": 0.7, "spatialBlend": 0}}])

# The rewind offer and its widgets.
rw = by_id["rewind"]
rw["components"] = [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                    {"type": "Image", "fields": {"color": [0.02, 0.05, 0.2, 0.72]}}]
obj("rewindTitle", "Title", "rewind", True, [rect((0.5, 0.5), (900, 80), (0, -180)), text("Oops! Rewind time?", 54)])
button("rewindBtn", "RewindButton", "rewind", (0.5, 0.5), (300, 90), (0, -40), "Rewind", [gc("rewindStart")],
       (0.12, 0.58, 0.28, 0.95))
obj("rewindLeftLabel", "RewindsLeftLabel", "rewind", True, [rect((0.5, 0.5), (260, 50), (-40, 60)),
                                                           text("Rewinds left:", 30)])
obj("rewindLeft", "RewindsLeft", "rewind", True, [rect((0.5, 0.5), (60, 50), (115, 60)), text("2", 36)])
for id, name, colour, active in [("rwGreen", "RewindGreen", (0.2, 0.85, 0.3, 1), True),
                                 ("rwOrange", "RewindOrange", (1, 0.6, 0.1, 1), False),
                                 ("rwRed", "RewindRed", (1, 0.15, 0.1, 1), False)]:
    obj(id, name, "rewind", active, [rect((0.5, 0.5), (40, 40), (170, 60)),
                                     {"type": "Image", "fields": {"color": list(colour), "picture": "disc.png"}}])
watch = by_id["watch"]
watch["components"] = [rect((0.5, 0.5), (520, 84), (0, 150)), image((0.55, 0.4, 0.05, 0.95)),
                       text("Watch a video for a rewind", 30),
                       {"type": "Button", "fields": {"onClick": [gc("watchads")]}}]
button("stopRewind", "StopRewind", "hud", (0.5, 0), (280, 80), (0, 170), "Stop rewind", [gc("rewindStop")],
       (0.75, 0.2, 0.15, 0.95), active=False)
# A touch anywhere on the offer panel must not fall through to the driving screen: the panel comes
# after the controls in the file, so it is drawn and hit-tested above them.
by_id["introText"]["components"][1]["fields"]["text"] = (
    "Loose luggage rides on the roof: pull away gently, brake softly and take the bend slowly. "
    "Keep out of the water.")

# The engine button is entry 13 of the controls: a rewind's stop brings back every control but it.
controls = [c["ref"] for c in gc_fields["controls"]]
engine = controls.pop(5)
controls.insert(13, engine)
gc_fields.update({
    "RequiredVehicleInLevel": 2, "DontLoadENV": True, "cutSceneSubsTime": 6, "engineButton": 13,
    "controls": [{"ref": c} for c in controls],
    "truckArray": [dict(t, LuggageCarrierVehicle={"template": f"templates/vehicles/luggage_loaded_{v}.json"})
                   for v, t in enumerate(gc_fields["truckArray"])],
    "rewindbutton": {"ref": "rewindBtn"}, "stoprewindbutton": {"ref": "stopRewind"},
    "RewindDuringGO": {"ref": "rewindBtn"}, "RewindCountLeft": {"ref": "rewindLeft"},
    "RewindGreen": {"ref": "rwGreen"}, "RewindOrange": {"ref": "rwOrange"}, "RewindRed": {"ref": "rwRed"},
    "RewindMusic": {"ref": "rewindMusic"}})
objects.append({"id": "gc", "name": "GameController", "components": [{"type": "GameControllerScript",
                                                                      "fields": gc_fields}]})

with open("content/scenes/level_luggage.json", "w") as f:
    json.dump({"name": "LuggageHazards", "objects": objects}, f, indent=1)
    f.write("\n")
subprocess.run([sys.executable, "tools/make_voice/make_voice.py"], check=True)
