#!/usr/bin/env python3
"""Brings the driving HUD of every level scene (content/scenes/level_*.json) up to date: adds or
replaces the objects and fields below by id, so running it twice changes nothing. Run from the
repository root after editing a level's HUD by hand or after make_test_scenes.py."""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui import image, rect, stretch, text  # noqa: E402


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

    # The HUD and the driving controls keep clear of notches and rounded corners.
    for id in ("hud", "controls"):
        component(by_id[id], "SafeArea")
    # The feedback line hides itself a few seconds after it was last set; it sits clear of the clock.
    for c in by_id["feedback"]["components"]:
        if c["type"] == "RectTransform":
            c.update(rect((0.5, 0), (700, 48), (0, 150)))
    component(by_id["feedback"], "AutoHide")["fields"] = {"seconds": 3}
    # The on-screen steering wheel, where the steering buttons sit; the vehicle shows it in the
    # wheel scheme. A light disc behind the rim keeps it readable over the road.
    put({"id": "wheel", "name": "SteeringWheel", "parent": "controls", "active": False, "components": [
        rect((0, 1), (250, 250), (175, -160)),
        image((1, 1, 1, 0.3), "disc.png"),
        {"type": "SteeringWheelInput", "fields": {"rim": {"ref": "wheelRim"}}}]}, after="left_label")
    put({"id": "wheelRim", "name": "Rim", "parent": "wheel", "components": [
        stretch(), image((1, 1, 1, 1), "steering_wheel.png", raycastTarget=False)]}, after="wheel")

    # Speedometer and gear, bottom centre, where the engine button was before the engine ran.
    put({"id": "dash", "name": "Dashboard", "parent": "hud", "active": False, "components": [
        rect((0.5, 1), (250, 96), (0, -66)), image((0.02, 0.03, 0.06, 0.62), "panel_round.png")]}, after="reverseImg")
    put({"id": "dashSpeed", "name": "Speed", "parent": "dash", "components": [
        rect((0, 0.5), (140, 60), (86, -10)), text("0", 54, align="right")]}, after="dash")
    put({"id": "dashUnit", "name": "Unit", "parent": "dash", "components": [
        rect((0, 0.5), (140, 24), (86, 30)), text("km/h", 20, (0.8, 0.85, 0.9, 1), "right")]}, after="dashSpeed")
    put({"id": "dashGearBox", "name": "GearBox", "parent": "dash", "components": [
        rect((1, 0.5), (64, 64), (-48, 0)), image((1, 1, 1, 0.14), "panel_round.png")]}, after="dashUnit")
    put({"id": "dashGear", "name": "Gear", "parent": "dashGearBox", "components": [
        stretch(), text("D", 46)]}, after="dashGearBox")
    # The way to the objective, beside the clock.
    put({"id": "objective", "name": "Objective", "parent": "hud", "active": False, "components": [
        rect((0.5, 0), (170, 64), (165, 66)), image((0.02, 0.03, 0.06, 0.62), "panel_round.png")]}, after="dashGear")
    put({"id": "objectiveArrow", "name": "Arrow", "parent": "objective", "components": [
        rect((0, 0.5), (52, 52), (34, 0)), image((1, 1, 1, 1), "steer_right.png", raycastTarget=False)]},
        after="objective")
    put({"id": "objectiveDistance", "name": "Distance", "parent": "objective", "components": [
        rect((0, 0.5), (104, 40), (116, 0)), text("", 28, align="left")]}, after="objectiveArrow")
    targets = [{"ref": o["id"]} for o in objs
               if any(c["type"] == "FinalDestination" for c in o.get("components", []))]
    component(by_id["hud"], "DashboardDisplay")["fields"] = {
        "_gameController": {"ref": "gc"}, "panel": {"ref": "dash"}, "speedText": {"ref": "dashSpeed"},
        "gearText": {"ref": "dashGear"}}
    component(by_id["hud"], "ObjectivePointer")["fields"] = {
        "_gameController": {"ref": "gc"}, "targets": targets, "panel": {"ref": "objective"},
        "arrow": {"ref": "objectiveArrow"}, "arrowPictureFacing": 90, "distanceText": {"ref": "objectiveDistance"}}

    # The pause panel's controls page.
    put({"id": "pKeys", "name": "Controls", "parent": "pause", "components": [
        rect((0.5, 0.5), (260, 64), (0, 250)), image((0.15, 0.35, 0.75, 0.95)),
        {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "pause"}, "component": "ControlsPage", "op": "Show"}]}}]}, after="pSound")
    put({"id": "pKeys_label", "name": "Label", "parent": "pKeys", "components": [stretch(), text("Controls", 24)]},
        after="pKeys")
    put({"id": "keysPage", "name": "ControlsPage", "parent": "pause", "active": False, "components": [
        stretch(), image((0.02, 0.04, 0.1, 1))]}, after="pKeys_label")
    put({"id": "keysTitle", "name": "Title", "parent": "keysPage", "components": [
        rect((0.5, 0), (800, 70), (0, 60)), text("Controls", 48)]}, after="keysPage")
    put({"id": "keysActions", "name": "Actions", "parent": "keysPage", "components": [
        rect((0.5, 0.5), (330, 500), (-175, 0)), text("", 24, align="right")]}, after="keysTitle")
    put({"id": "keysKeys", "name": "Keys", "parent": "keysPage", "components": [
        rect((0.5, 0.5), (330, 500), (175, 0)), text("", 24, (1, 0.85, 0.2, 1), "left")]}, after="keysActions")
    put({"id": "keysNote", "name": "Note", "parent": "keysPage", "components": [
        rect((0.5, 1), (900, 30), (0, -118)),
        text("Keys are changed in keys.ini in the game's settings folder", 20, (0.75, 0.8, 0.9, 1))]},
        after="keysKeys")
    put({"id": "keysBack", "name": "Back", "parent": "keysPage", "components": [
        rect((0.5, 1), (220, 64), (0, -60)), image((0.12, 0.58, 0.28, 0.95)),
        {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "pause"}, "component": "ControlsPage", "op": "Hide"}]}}]}, after="keysNote")
    put({"id": "keysBack_label", "name": "Label", "parent": "keysBack", "components": [stretch(), text("Back", 24)]},
        after="keysBack")
    component(by_id["pause"], "ControlsPage")["fields"] = {
        "page": {"ref": "keysPage"}, "actionsText": {"ref": "keysActions"}, "keysText": {"ref": "keysKeys"}}

    # A coach that falls off the world is set back on the road.
    component(by_id["gc"], "FallRecovery")["fields"] = {"_gameController": {"ref": "gc"}}


if __name__ == "__main__":
    for path in sorted(glob.glob("content/scenes/level_*.json")):
        with open(path) as f:
            scene = json.load(f)
        patch(scene)
        with open(path, "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
