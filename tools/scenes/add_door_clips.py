#!/usr/bin/env python3
"""Gives the doors of every vehicle template (content/templates/vehicles/*.json) their clips: an
Animation with "open" (the door swings out about its hinge) and "close" (back in), so a cutscene
or a stop can animate the doors of whichever vehicle the player drives. Safe to run again. Run
from the repository root."""
import glob
import json

SWING = 80  # degrees the door swings out
SECONDS = 0.8

for path in sorted(glob.glob("content/templates/vehicles/*.json")):
    d = json.load(open(path))
    objs = d["objects"]
    changed = False
    for door in objs:
        if door.get("tag") not in ("door", "LeftDoor", "RightDoor"):
            continue
        panel = next((o for o in objs if o.get("parent") == door["id"]), None)
        if not panel:
            continue
        # The hinge is the door object; its panel reaches forward or back from it. Turned about
        # the upright so the free edge goes out, away from the body's side.
        side = 1 if door["position"][0] > 0 else -1
        reach = 1 if panel["position"][2] > 0 else -1
        yaw = SWING * side * reach
        key = lambda t, a: {"time": t, "position": [0, 0, 0], "rotation": [0, a, 0]}
        # Clips start from where the door was found: a clip played over another first puts the
        # door back shut, so "close" runs from open to shut itself.
        clips = [{"name": "open", "loop": False, "keys": [key(0, 0), key(SECONDS, yaw)]},
                 {"name": "close", "loop": False, "keys": [key(0, yaw), key(SECONDS, 0)]}]
        comps = [c for c in door.get("components", []) if c["type"] != "Animation"]
        comps.append({"type": "Animation", "fields": {"clips": clips}})
        door["components"] = comps
        changed = True
    if changed:
        with open(path, "w") as f:
            json.dump(d, f, indent=1)
            f.write("\n")
