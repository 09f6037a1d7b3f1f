#!/usr/bin/env python3
"""Writes the No Brakes levels (scenes 27-31, content/scenes/no_brakes_N.json) and the Reversing
levels (scenes 32-36, content/scenes/reversing_N.json) on the shared world, with the level kit
(tools/scenes/levelkit.py). Run from the repository root, then tools/make_voice/make_voice.py for
the spoken lines. The JSON files are what the game reads; this script only saves typing.

Where they are (tools/make_world/make_world.py): the harbour quay runs east-west along z = -240
below the warehouses; the hill road climbs north at 8 degrees along x = -442 from z = 300 to the
plateau (y = 12) at z = 386; the town's streets lie every 92 m, 12 m wide. The depot lot these
levels add lies on the open ground east of the town, where the street z = 92 ends."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import GC, add_to_plan, bay, indicator_check, level, waypoint as wp, write_json  # noqa: E402

LEVELS = {}

# --- props ---------------------------------------------------------------------------------------


def plane(id, name, centre, size, color):
    """Paint on the ground: `size` is (along x, along z)."""
    return {"id": id, "name": name, "position": list(centre), "components": [{"type": "MeshRenderer", "fields": {
        "shape": "plane", "size": [size[0], 1, size[1]], "color": list(color), "castShadows": False}}]}


def block(id, name, centre, size, color, yaw=0, solid=True):
    """A box standing on the ground at `centre` (x, ground y, z); solid ones stop the coach."""
    x, y, z = centre
    comps = [{"type": "MeshRenderer", "fields": {"shape": "box", "size": list(size), "color": list(color)}}]
    if solid:
        comps.insert(0, {"type": "BoxCollider", "fields": {"size": list(size)}})
    return {"id": id, "name": name, "position": [x, y + size[1] / 2, z], **({"rotation": [0, yaw, 0]} if yaw else {}),
            "components": comps}


def final_bay(position, yaw, reverse=False):
    """The level's bay, held 8 s: a coach that rolls in without brakes or backs in at walking pace
    has come to rest all the way in before the level clears, not half out of the bay."""
    b = bay("bay", position, yaw=yaw, reverse=reverse)
    b["override"][0]["fields"]["timeToClear"] = 8
    return b


def mode_object(kind):
    """The handling mode of the level, on an object of its own that finds the level controller."""
    return {"id": "mode", "name": kind, "components": [{"type": kind, "fields": {"_controller": {"ref": GC}}}]}


def parked_coach(id, x, z, yaw, color):
    return block(id, "ParkedCoach", (x, 0, z), (2.5, 3.2, 11), color, yaw)


def posts(prefix, x0, z0, x1, z1, every=8):
    """Red and white marker posts along a line (a run-off lane's edges): seen, never hit."""
    n = max(1, int(math.hypot(x1 - x0, z1 - z0) / every))
    out = []
    for k in range(n + 1):
        t = k / n
        out.append(block("%s%d" % (prefix, k), "MarkerPost", (x0 + (x1 - x0) * t, 0, z0 + (z1 - z0) * t),
                         (0.25, 1.2, 0.25), (0.9, 0.15, 0.1, 1) if k % 2 else (0.95, 0.95, 0.95, 1), solid=False))
    return out


def arc(centre, radius, from_deg, to_deg, speed, steps=6, y=0):
    """Waypoints on a circle about `centre` (x, z), angles measured from +x towards +z."""
    cx, cz = centre
    out = []
    for k in range(1, steps + 1):
        a = math.radians(from_deg + (to_deg - from_deg) * k / steps)
        out.append(wp((round(cx + radius * math.cos(a), 2), y, round(cz + radius * math.sin(a), 2)), speed))
    return out


def reverse_into(centre, yaw, side, distance, radius=16.0):
    """How a careful driver backs into a bay beside a lane: along the lane `distance` metres in
    front of the bay's centre, past the bay with the bay on the left (`side` 1) or the right (-1),
    a halt `radius` metres beyond its axis, back round a quarter circle onto the axis, and straight
    in. The lane runs across the bay's forward direction (yaw, into the bay)."""
    f = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    r = (f[1], -f[0])
    cx, cz = centre

    def at(u, v):
        return (round(cx + u * r[0] + v * f[0], 2), 0, round(cz + u * r[1] + v * f[1], 2))
    out = [wp(at(-side * 30, -distance), 15), wp(at(side * radius, -distance), 10)]
    for k in range(1, 7):
        a = math.radians(15 * k)
        out.append(wp(at(side * (radius - radius * math.sin(a)), -distance + radius - radius * math.cos(a)), 5, "reverse"))
    if radius - distance < -6.5:
        out.append(wp(at(0, -6), 8, "reverse"))
    out.append(wp(at(0, 0), 8, "reverse"))
    return out


# --- No Brakes: the harbour and the hills --------------------------------------------------------
NO_BRAKES = ("The brake and the handbrake do not work on this coach. Lift off the accelerator early "
             "and let it roll: ")
QUAY_Z = -240  # the quay's lane, between the quay edge and the warehouses


def harbour_dressing():
    """Containers between the warehouses and bollards along the quay's edge, clear of its lane."""
    out = []
    colours = [(0.75, 0.22, 0.15, 1), (0.15, 0.4, 0.7, 1), (0.2, 0.55, 0.3, 1), (0.85, 0.6, 0.1, 1)]
    for k, x in enumerate((-292, -200, -90, 30, 140, 250)):
        out.append(block("container%d" % k, "Container", (x, 0, -222), (12, 2.6, 2.5), colours[k % 4]))
    for k in range(16):
        out.append(block("bollard%d" % k, "Bollard", (-300 + 40 * k, 0, -248.6), (0.5, 0.8, 0.5),
                         (0.2, 0.2, 0.22, 1), solid=False))
    return out


def no_brakes(index, k, spawn, yaw, timer, words, objects, bay_at, bay_yaw, route):
    name = "%d_NoBrakes%d" % (index, k)
    LEVELS[index] = (name, "scenes/no_brakes_%d.json" % k, level(
        name, spawn=spawn, spawn_yaw=yaw, timer=timer, intro=NO_BRAKES + words,
        mode_picture="mode_nobrakes.png",
        objects=[mode_object("NoBrakesControl"), final_bay(bay_at, bay_yaw)] + objects,
        targets=["bay"], route=route))


# 27: along the flat quay into a bay: learn how far the coach rolls.
no_brakes(27, 1, (-300, 1.2, QUAY_Z), 90, 90,
          "drive east along the quay and stop in the bay between the first two warehouses.",
          harbour_dressing(), (-180, 0, QUAY_Z), 90,
          [wp((-270, 0, QUAY_Z), 30), wp((-180, 0, QUAY_Z), 25, "hold")])

# 28: west along the quay, round the corner up the harbour road and into a bay on the avenue.
no_brakes(28, 2, (290, 1.2, QUAY_Z), -90, 150,
          "drive west along the quay, signal right, turn up the harbour road slowly and stop in the bay "
          "on the avenue.",
          harbour_dressing() + [indicator_check("check1", (45, 0, QUAY_Z), yaw=-90)], (3, 0, -150), 0,
          [wp((120, 0, QUAY_Z), 30), wp((17, 0, QUAY_Z), 12, "indicateRight")] + arc((17, -226), 14, 270, 180, 12) +
          [wp((3, 0, -205), 20), wp((3, 0, -150), 20, "hold")])

# The hill road: down 8 degrees from the plateau (y 12, z >= 386) to its foot at z = 300, then
# straight on over the hill link road into a run-off lane across the grass to the south.
HX = -442
RUNOFF = ([plane("runoff", "RunOffLane", (HX, 0.012, 219), (10, 138), (0.55, 0.48, 0.38, 1))] +
          posts("runoffW", HX - 6, 288, HX - 6, 150) + posts("runoffE", HX + 6, 288, HX + 6, 150) +
          [block("runoffEnd", "Barrier", (HX, 0, 146), (12, 1.2, 1), (0.9, 0.3, 0.15, 1))])

# 29: down the hill road and into the run-off lane.
no_brakes(29, 3, (HX, 13.2, 420), 180, 120,
          "crawl over the top of the hill road, keep straight at the bottom and stop in the bay "
          "at the end of the run-off lane.",
          RUNOFF, (HX, 0, 160), 180,
          [wp((HX, 12, 388), 12), wp((HX, 0, 300), 40), wp((HX, 0, 160), 30, "hold")])

# 30: round the lake on the plateau and into a bay short of the top of the hill road.
PLATEAU_ROAD = (0.5, 0.42, 0.32, 1)
no_brakes(30, 4, (-345, 13.2, 525), 180, 150,
          "drive round the lake on the hilltop, signalling at the turns, and stop in the bay before the "
          "road goes down the hill. Miss it and you roll all the way down.",
          [plane("plateauRoadE", "DirtRoad", (-345, 12.015, 487), (8, 90), PLATEAU_ROAD),
           plane("plateauRoadS", "DirtRoad", (-393, 12.015, 438), (104, 8), PLATEAU_ROAD),
           plane("plateauRoadW", "DirtRoad", (HX, 12.015, 416), (8, 60), PLATEAU_ROAD)] +
          # Warning boards either side of the top of the hill road.
          [block("crestPost%d" % k, "SignPost", (HX + s, 12, 392), (0.15, 1.6, 0.15), (0.6, 0.6, 0.62, 1), solid=False)
           for k, s in enumerate((-5.5, 5.5))] +
          [block("crestBoard%d" % k, "WarningBoard", (HX + s, 13.6, 392), (1.4, 0.9, 0.08), (0.95, 0.75, 0.1, 1), solid=False)
           for k, s in enumerate((-5.5, 5.5))] +
          [indicator_check("check1", (-345, 12, 462)), indicator_check("check2", (-410, 12, 438), yaw=90)],
          (HX, 12, 404), 180,
          [wp((-345, 12, 490), 25), wp((-345, 12, 452), 15, "indicateRight")] + arc((-359, 452), 14, 0, -90, 15, y=12) +
          [wp((-428, 12, 438), 20, "indicateLeft")] + arc((-428, 424), 14, 90, 180, 12, y=12) +
          [wp((HX, 12, 404), 15, "hold")])

# 31: the whole hill: down the road, slowed in the run-off lane, round onto the town's street.
no_brakes(31, 5, (HX, 13.2, 420), 180, 210,
          "go down the hill road, let the run-off lane slow you, then turn left across to the town "
          "and stop in the bay on the street.",
          RUNOFF[:1] + posts("runoffW", HX - 6, 288, HX - 6, 200) + posts("runoffE", HX + 6, 288, HX + 6, 200),
          (-200, 0, 181), 90,
          [wp((HX, 12, 388), 12), wp((HX, 0, 300), 40), wp((HX, 0, 205), 20)] + arc((HX + 20, 201), 20, 180, 270, 20) +
          [wp((-276, 0, 181), 25), wp((-200, 0, 181), 20, "hold")])

# --- Reversing: the depot and the town -----------------------------------------------------------
REVERSING = ("The controls are swapped on this coach: the accelerator pedal reverses and the brake pedal "
             "drives forward, and left steers right. ")
# The depot: a lot east of the town where the street z = 92 ends, reverse bays along its north
# side with their mouths on the lot, the lane along the lot's south side.
DEPOT_LANE = 89
BAY_Z = DEPOT_LANE + 30
BAYS_X = [310 + 13 * k for k in range(8)]
COACH_COLOURS = [(0.2, 0.45, 0.8, 1), (0.85, 0.3, 0.2, 1), (0.25, 0.6, 0.35, 1), (0.9, 0.75, 0.2, 1)]


def depot(parked=()):
    out = [plane("depotLot", "DepotLot", (356, 0.011, 107), (148, 58), (0.32, 0.32, 0.34, 1)),
           block("depotWall", "DepotWall", (356, 0, 137), (148, 2.4, 0.5), (0.7, 0.66, 0.6, 1)),
           block("depotWallE", "DepotWall", (430, 0, 107), (0.5, 2.4, 60), (0.7, 0.66, 0.6, 1)),
           block("depotOffice", "DepotOffice", (296, 0, 128), (14, 6, 12), (0.82, 0.78, 0.7, 1))]
    for k, x in enumerate(BAYS_X):
        for s in (-1, 1):
            out.append(plane("depotLine%d_%d" % (k, s + 1), "BayLine", (x + s * 3, 0.02, BAY_Z), (0.2, 16),
                             (0.95, 0.95, 0.9, 1)))
    for n, k in enumerate(parked):
        out.append(parked_coach("parked%d" % n, BAYS_X[k], BAY_Z + 0.5, 180, COACH_COLOURS[n % 4]))
    return out


def reversing(index, k, spawn, yaw, timer, words, objects, bay_at, bay_yaw, route):
    name = "%d_Reversing%d" % (index, k)
    LEVELS[index] = (name, "scenes/reversing_%d.json" % k, level(
        name, spawn=spawn, spawn_yaw=yaw, timer=timer, intro=REVERSING + words,
        mode_picture="mode_reversing.png",
        objects=[mode_object("InvertedControls"), final_bay(bay_at, bay_yaw, reverse=True)] + objects,
        targets=["bay"], route=route, lookahead=6))


# 32: lined up in front of a bay: straight back into it.
reversing(32, 1, (BAYS_X[2], 1.2, 96), 180, 90,
          "Back the coach straight into the orange bay behind you.",
          depot(parked=(1, 3)), (BAYS_X[2], 0, BAY_Z), 0,
          [wp((BAYS_X[2], 0, BAY_Z - 8), 8, "reverse"), wp((BAYS_X[2], 0, BAY_Z), 8, "reverse")])

# 33: in along the street, past the bay, and back round into it.
reversing(33, 2, (200, 1.2, DEPOT_LANE), 90, 150,
          "Drive into the depot, pull past the bay and reverse round into it.",
          depot(parked=(0, 5)), (BAYS_X[3], 0, BAY_Z), 0,
          [wp((270, 0, DEPOT_LANE), 30)] + reverse_into((BAYS_X[3], BAY_Z), 0, 1, 30))

# 34: from the far end of the lot, between two parked coaches.
reversing(34, 3, (418, 1.2, DEPOT_LANE), -90, 150,
          "Reverse into the bay between the two parked coaches without touching them.",
          depot(parked=(3, 5, 1)), (BAYS_X[4], 0, BAY_Z), 0,
          reverse_into((BAYS_X[4], BAY_Z), 0, -1, 30))

# 35: in town: up the avenue, past the side street, and back round the corner into its bay.
reversing(35, 4, (3, 1.2, 120), 0, 150,
          "Drive up the avenue past the next junction, then reverse round the corner into the bay in "
          "the side street on the left.",
          [], (-22, 0, 181), -90,
          reverse_into((-22, 181), -90, 1, 25))

# 36: through the town to the depot, and into the last free bay.
reversing(36, 5, (3, 1.2, 20), 0, 240,
          "Signal right and turn right at the junction, drive out to the depot and reverse into the "
          "last free bay.",
          depot(parked=(0, 1, 2, 3, 4, 5, 6)) + [indicator_check("check1", (0, 0, 62))],
          (BAYS_X[7], 0, BAY_Z), 0,
          [wp((3, 0, 50), 30), wp((3, 0, 66), 15, "indicateRight")] + arc((17, 75), 14, 180, 90, 12) +
          [wp((280, 0, DEPOT_LANE), 35)] + reverse_into((BAYS_X[7], BAY_Z), 0, 1, 30))

if __name__ == "__main__":
    for index, (name, file, scene) in sorted(LEVELS.items()):
        write_json("content/" + file, scene)
    add_to_plan({index: (name, file) for index, (name, file, _) in LEVELS.items()})
