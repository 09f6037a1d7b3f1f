#!/usr/bin/env python3
"""Writes the traffic test scene (content/scenes/traffic_test.json). A ring road carries 20 cars on
one closed spline; a small street grid east of it carries 10 cars touring checkpoints over the
navigation roads. Each car is written out whole (body, cabin, lamps, wheels, sensing volume or
ray), as a copy of a template cannot yet set its components' fields. Run from the repository
root; the JSON file is what the game reads."""
import json
import math
import os

COLOURS = {
    "red": [0.78, 0.12, 0.1, 1], "blue": [0.12, 0.3, 0.72, 1], "white": [0.9, 0.9, 0.88, 1],
    "yellow": [0.93, 0.74, 0.16, 1], "green": [0.16, 0.5, 0.3, 1], "silver": [0.6, 0.62, 0.66, 1],
}
RING_RADIUS = 60.0      # centre of the road
LANE_RADIUS = 61.75     # the outer lane, driven anticlockwise seen from above
GRID_X0, GRID_Z0, BLOCK = 130.0, -50.0, 50.0  # the grid's south-west corner and block size


def mesh(shape, size, color, center=(0, 0, 0), shadows=True):
    f = {"shape": shape, "size": list(size), "color": color}
    if any(center):
        f["center"] = list(center)
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def car(prefix, name, colour, kind, pose, fields):
    """A small car: body, cabin, lamps, four wheels; a spline car also has its sensing volume
    ahead, a navigation car its sensing ray. `fields` are set on the car's behaviour."""
    body = COLOURS[colour]
    objs = []
    root = {"id": "root", "name": name, "tag": "Traffic", **pose, "components": [
        {"type": "Rigidbody", "fields": {"mass": 1200, "isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.4, 4.2], "center": [0, 0.85, 0]}},
        mesh("box", (1.8, 0.75, 4.2), body, (0, 0.62, 0))]}
    objs.append(root)
    objs.append({"id": "cabin", "name": "Cabin", "parent": "root", "position": [0, 1.3, -0.2],
                 "components": [mesh("box", (1.6, 0.65, 2.3), [0.16, 0.2, 0.26, 1])]})
    objs.append({"id": "roof", "name": "Roof", "parent": "root", "position": [0, 1.66, -0.2],
                 "components": [mesh("box", (1.62, 0.08, 2.1), body)]})
    for side, x in (("L", -0.95), ("R", 0.95)):
        objs.append({"id": "head" + side, "name": "HeadLamp", "parent": "root", "position": [x * 0.75, 0.75, 2.11],
                     "components": [mesh("box", (0.35, 0.16, 0.04), [1, 0.96, 0.8, 1])]})
        objs.append({"id": "tail" + side, "name": "TailLamp", "parent": "root", "position": [x * 0.75, 0.8, -2.11],
                     "components": [mesh("box", (0.35, 0.14, 0.04), [0.8, 0.08, 0.06, 1])]})
    wheels = []
    for name, x, z in (("WheelFL", -0.85, 1.35), ("WheelFR", 0.85, 1.35), ("WheelRL", -0.85, -1.35), ("WheelRR", 0.85, -1.35)):
        wid = name.lower()
        wheels.append(wid)
        # The hub turns about the car's x axis; the tyre inside it is the cylinder lying on its side.
        objs.append({"id": wid, "name": name, "parent": "root", "position": [x, 0.33, z],
                     "components": ([{"type": "WheelRotation"}] if kind == "nav" else [])})
        objs.append({"id": wid + "Tyre", "name": "Tyre", "parent": wid, "rotation": [0, 0, 90],
                     "components": [mesh("cylinder", (0.66, 0.24, 0.66), [0.08, 0.08, 0.09, 1])]})
        objs.append({"id": wid + "Hub", "name": "Hub", "parent": wid, "position": [0.13 if x > 0 else -0.13, 0, 0],
                     "rotation": [0, 0, 90], "components": [mesh("cylinder", (0.34, 0.02, 0.34), [0.75, 0.75, 0.78, 1])]})
    if kind == "spline":
        root["components"] += [
            {"type": "SplineFollower", "fields": fields},
            {"type": "AITrafficSpline", "fields": {"follower": {"ref": "root"}, "wheels": [{"ref": w} for w in wheels],
                                                   "amountOfVehMo": 40}}]
        # What the car watches: the lane from 2.3 m to 8.3 m ahead of its centre.
        objs.append({"id": "sensor", "name": "Sensor", "parent": "root", "position": [0, 0.9, 5.3],
                     "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 1.2, 6.0]}}]})
    else:
        root["components"] += [
            {"type": "NavAgent", "fields": {"speed": 8, "acceleration": 3, "braking": 6, "angularSpeed": 120}},
            {"type": "NavigationScript", "fields": {"raycastPoint": {"ref": "eye"}, "speed": 8, **fields}}]
        # The sensing ray leaves the front bumper along the car's forward (the point's left).
        objs.append({"id": "eye", "name": "RaycastPoint", "parent": "root", "position": [0, 0.8, 2.4],
                     "rotation": [0, 90, 0]})
    # Ids are the car's own; references to them get the car's prefix.
    def fix(v):
        if isinstance(v, dict):
            return {k: (prefix + x if k in ("id", "parent") or (k == "ref" and x in ids) else fix(x)) if isinstance(x, str)
                    else fix(x) for k, x in v.items()}
        if isinstance(v, list):
            return [fix(x) for x in v]
        return v
    ids = {o["id"] for o in objs}
    return [fix(o) for o in objs]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

    objects = []
    add = objects.append
    add({"id": "env", "name": "Environment", "components": [{"type": "Environment", "fields": {
        "skyTop": [0.22, 0.45, 0.82, 1], "skyBottom": [0.74, 0.84, 0.94, 1], "fogColor": [0.74, 0.84, 0.94, 1],
        "fogStart": 120, "fogEnd": 500}}]})
    add({"id": "sun", "name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "SunLight", "fields": {
        "color": [1, 0.95, 0.84, 1], "intensity": 1.05, "ambient": [0.4, 0.44, 0.52, 1]}}]})
    add({"id": "cam", "name": "MainCamera", "position": [95, 130, -165], "rotation": [38, 0, 0], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 55, "nearClip": 0.5, "farClip": 800, "depth": 0}},
        {"type": "AudioListener"}]})
    add({"id": "ground", "name": "Ground", "position": [60, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [500, 1, 400]}},
        mesh("box", (500, 1, 400), [0.36, 0.55, 0.3, 1], shadows=False)]})

    # The ring: road segments around the circle, with a dashed centre line.
    segments = 48
    for k in range(segments):
        a = 2 * math.pi * (k + 0.5) / segments
        x, z = RING_RADIUS * math.cos(a), RING_RADIUS * math.sin(a)
        chord = 2 * RING_RADIUS * math.sin(math.pi / segments) + 0.4
        yaw = -math.degrees(a)  # the segment runs along the tangent
        add({"id": "ring%d" % k, "name": "RingRoad", "position": [round(x, 3), 0.02, round(z, 3)],
             "rotation": [0, round(yaw, 3), 0], "components": [
                 mesh("box", (7.5, 0.04, chord), [0.22, 0.22, 0.24, 1], shadows=False)]})
        if k % 2 == 0:
            add({"id": "dash%d" % k, "name": "RoadLine", "parent": "ring%d" % k, "position": [0, 0.025, 0],
                 "components": [mesh("box", (0.15, 0.01, chord * 0.5), [0.95, 0.92, 0.8, 1], shadows=False)]})
    # The cars' lane: a closed spline through 16 points of the outer lane, anticlockwise.
    points = []
    for k in range(16):
        a = 2 * math.pi * k / 16
        points.append([round(LANE_RADIUS * math.cos(a), 3), 0.0, round(LANE_RADIUS * math.sin(a), 3)])
    add({"id": "lane", "name": "RingLane", "components": [
        {"type": "SplinePath", "fields": {"points": points, "closed": True}}]})
    colours = list(COLOURS)
    lap = 2 * math.pi * LANE_RADIUS
    for i in range(20):
        objects.extend(car("ring%d_" % i, "RingCar%02d" % i, colours[i % 6], "spline", {}, {
            "path": {"ref": "lane"}, "startDistance": round(lap * i / 20, 3), "followSpeed": 8 + (i * 7) % 5}))

    # The grid: three streets each way, joined where they cross.
    for i in range(3):
        x = GRID_X0 + BLOCK * i
        add({"id": "ns%d" % i, "name": "Street", "position": [x, 0.02, GRID_Z0 + BLOCK], "components": [
            {"type": "NavRoad", "fields": {"length": 2 * BLOCK}},
            mesh("box", (7.5, 0.04, 2 * BLOCK + 7.5), [0.22, 0.22, 0.24, 1], shadows=False)]})
        z = GRID_Z0 + BLOCK * i
        add({"id": "ew%d" % i, "name": "Street", "position": [GRID_X0 + BLOCK, 0.021, z], "rotation": [0, 90, 0],
             "components": [{"type": "NavRoad", "fields": {"length": 2 * BLOCK}},
                            mesh("box", (7.5, 0.04, 2 * BLOCK + 7.5), [0.22, 0.22, 0.24, 1], shadows=False)]})
    corners = [(0, 0), (2, 0), (2, 2), (0, 2), (1, 1), (1, 0), (2, 1), (1, 2), (0, 1)]
    for k, (i, j) in enumerate(corners):
        add({"id": "cp%d" % k, "name": "CheckPoint", "position": [GRID_X0 + BLOCK * i, 0, GRID_Z0 + BLOCK * j]})
    for c in range(10):
        tour = [(c + s) % len(corners) for s in (0, 1, 2, 3)] if c % 2 == 0 else [(c + s) % len(corners) for s in (0, 3, 6, 1)]
        start = corners[tour[-1]]
        pose = {"position": [GRID_X0 + BLOCK * start[0], 0, GRID_Z0 + BLOCK * start[1]]}
        objects.extend(car("nav%d_" % c, "NavCar%02d" % c, colours[c % 6], "nav", pose, {
            "checkPoints": [{"ref": "cp%d" % t} for t in tour]}))

    add({"id": "coach", "template": "templates/vehicles/coach_0.json", "position": [0, 0.6, -100]})
    with open(os.path.join(root, "content", "scenes", "traffic_test.json"), "w") as f:
        f.write(json.dumps({"name": "TrafficTest", "objects": objects}, indent=1) + "\n")


if __name__ == "__main__":
    main()
