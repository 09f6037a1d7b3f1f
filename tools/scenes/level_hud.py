#!/usr/bin/env python3
"""Brings the driving HUD of every level scene (content/scenes/level_*.json) up to date: adds or
replaces the objects and fields below by id, so running it twice changes nothing. Run from the
repository root after editing a level's HUD by hand or after make_test_scenes.py."""
import glob
import json


def rect(anchor, size, offset=(0, 0)):
    ax, ay = anchor
    w, h = size
    ox, oy = offset
    return {"type": "RectTransform", "fields": {
        "anchorMin": [ax, ay], "anchorMax": [ax, ay],
        "offsetMin": [ox - w / 2, oy - h / 2], "offsetMax": [ox + w / 2, oy + h / 2]}}


def component(obj, type_):
    for c in obj.get("components", []):
        if c["type"] == type_:
            return c
    c = {"type": type_}
    obj.setdefault("components", []).append(c)
    return c


def patch(scene):
    objs = scene["objects"]
    by_id = {o["id"]: o for o in objs}

    def put(o, after):
        """Adds o after the object `after` (or replaces the object of the same id in place)."""
        if o["id"] in by_id:
            objs[objs.index(by_id[o["id"]])] = o
        else:
            objs.insert(objs.index(by_id[after]) + 1, o)
        by_id[o["id"]] = o

    # The feedback line hides itself a few seconds after it was last set.
    component(by_id["feedback"], "AutoHide")["fields"] = {"seconds": 3}
    # The on-screen steering wheel, where the steering buttons sit; the vehicle shows it in the
    # wheel scheme.
    put({"id": "wheel", "name": "SteeringWheel", "parent": "controls", "active": False, "components": [
        rect((0, 1), (250, 250), (175, -160)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 1], "picture": "steering_wheel.png"}},
        {"type": "SteeringWheelInput"}]}, after="left_label")
    # A coach that falls off the world is set back on the road.
    component(by_id["gc"], "FallRecovery")["fields"] = {"_gameController": {"ref": "gc"}}


for path in sorted(glob.glob("content/scenes/level_*.json")):
    with open(path) as f:
        scene = json.load(f)
    patch(scene)
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
