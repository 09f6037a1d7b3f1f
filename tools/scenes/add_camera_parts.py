#!/usr/bin/env python3
"""Gives every vehicle template (content/templates/vehicles/*.json) the parts the camera manager
and the minimap look for: a reverse camera on the first child (CameraPoint), a cockpit eye at the
windscreen (VelkCockpit_Camera), a wheel view beside the left rear wheel (VelkWheel_Camera) and
the player's mark on the minimap. Safe to run again. Run from the repository root."""
import glob
import json

for path in sorted(glob.glob("content/templates/vehicles/*.json")):
    d = json.load(open(path))
    objs = d["objects"]
    by = {o["id"]: o for o in objs}
    root = by.get("root")
    if not root or not any(c["type"] == "VehicleController" for c in root.get("components", [])):
        continue  # not a vehicle (the luggage loads ride on one)
    box = next(c for c in root["components"] if c["type"] == "BoxCollider")["fields"]
    half_width = box["size"][0] / 2
    top = box["center"][1] + box["size"][1] / 2

    # The reverse camera: high on the tail, looking back and down at the road behind.
    cam = by["camera"]
    rear = by["bumperRear"]["position"]
    cam["position"] = [0, round(top - 0.4, 3), round(rear[2] - 0.1, 3)]
    cam["rotation"] = [30, 180, 0]
    cam["components"] = [{"type": "Camera", "enabled": False, "fields": {
        "fieldOfView": 70, "nearClip": 0.2, "farClip": 60, "targetTexture": "reverse"}}]

    # The low-poly body has no inside: the driver's eye sits at the windscreen, looking out.
    cockpit = by["cockpit"]
    screen = by["windscreen"]["position"]
    if "cockpitCam" not in by:
        objs.insert(objs.index(cockpit) + 1, {
            "id": "cockpitCam", "name": "CockpitCamera", "parent": "root",
            "position": [cockpit["position"][0], round(screen[1] - 0.1, 3), round(screen[2] + 0.12, 3)],
            "rotation": [6, 0, 0], "components": [{"type": "VelkCockpit_Camera"}]})
        by = {o["id"]: o for o in objs}

    # Beside the left rear wheel, out from the side, looking ahead along the flank.
    if "wheelCam" not in by:
        rl = by["wheelRL"]["position"]
        objs.insert(objs.index(by["cockpitCam"]) + 1, {
            "id": "wheelCam", "name": "WheelCamera", "parent": "root",
            "position": [round(-half_width - 0.7, 3), 1.1, round(rl[2] - 1.8, 3)], "rotation": [4, 4, 0],
            "components": [{"type": "VelkWheel_Camera"}]})

    if not any(c["type"] == "MinimapMarker" for c in root["components"]):
        root["components"].append({"type": "MinimapMarker", "fields": {"color": [0.25, 0.6, 1, 1], "size": 20}})

    with open(path, "w") as f:
        json.dump(d, f, indent=1)
        f.write("\n")
