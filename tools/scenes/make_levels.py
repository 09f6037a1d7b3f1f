#!/usr/bin/env python3
"""Writes the level kit and its parts (content/templates) and the Learning levels, scenes 2-6
(content/scenes/learning_N.json), placed on the streets of the shared town. Run from the
repository root, then tools/make_voice/make_voice.py for the spoken lines. The JSON files are what
the game reads; this script only saves typing. See docs/levels.md."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import (bay, indicator_check, level, parking_point, stop_sign, traffic_light, waypoint as wp,  # noqa: E402
                      write_json, write_templates, judge, add_to_plan)

# The town (tools/make_world/make_world.py): streets every 92 m both ways, 12 m wide; the avenue
# runs north along x = 0. Coaches keep right: northbound at x = +3.
PITCH = 92
LANE = 3

LEVELS = {}

# Learning 1: start the engine, signal left for the turn at the first junction, stop on the point.
LEVELS[2] = level(
    "2_Learning1", spawn=(LANE, 1.2, -150), timer=150,
    intro="Start the engine and drive up the avenue. Signal left before the junction, turn left "
          "and stop on the yellow square.",
    objects=[indicator_check("check1", (0, 0, -PITCH - 22)),
             parking_point("finish", (-60, 0, -PITCH + LANE), yaw=-90)],
    targets=["finish"],
    route=[wp((LANE, 0, -PITCH - 30), 30),
           wp((LANE, 0, -PITCH - 10), 20, "indicateLeft"),
           wp((-4, 0, -PITCH + LANE), 15),
           wp((-60, 0, -PITCH + LANE), 25, "hold")])

# Learning 2: two stop signs, a right and a left turn, each signalled, and a bay.
X = PITCH  # the first street east of the avenue
LEVELS[3] = level(
    "3_Learning2", spawn=(X + LANE, 1.2, 15), timer=180,
    intro="Stop signs: stand still in the red zone before each junction. Signal right, turn right, "
          "stop again, signal left, turn left and park in the bay.",
    objects=[indicator_check("check1", (X, 0, 60)),
             stop_sign("stop1", (X, 0, PITCH - 14)),
             indicator_check("check2", (2 * X - 32, 0, PITCH), yaw=90),
             stop_sign("stop2", (2 * X - 14, 0, PITCH), yaw=90),
             bay("bay", (2 * X + LANE, 0, PITCH + 60), yaw=0)],
    targets=["bay"],
    route=[wp((X + LANE, 0, 45), 30),
           wp((X + LANE, 0, 66), 25, "indicateRight"),
           wp((X + LANE, 0, PITCH - 14), 25, "stop", 2),
           wp((X + 5, 0, PITCH - 4), 12),
           wp((X + 14, 0, PITCH - LANE), 15),
           wp((2 * X - 40, 0, PITCH - LANE), 30),
           wp((2 * X - 26, 0, PITCH - LANE), 25, "indicateLeft"),
           wp((2 * X - 14, 0, PITCH - LANE), 25, "stop", 2),
           wp((2 * X - 4, 0, PITCH - 1), 12),
           wp((2 * X + LANE, 0, PITCH + 12), 15),
           wp((2 * X + LANE, 0, PITCH + 60), 20, "hold")])

# Learning 3: three traffic lights up the avenue (green, red, changing), then a signalled right
# turn and a bay. A light's position is its trigger, short of the avenue's zebra crossing; the
# coach waits with its centre 8 m before it.
LIGHTS = [2 * PITCH - 11, 3 * PITCH - 11, 4 * PITCH - 11]
LEVELS[4] = level(
    "4_Learning3", spawn=(LANE, 1.2, PITCH + 20), timer=210,
    intro="Traffic lights: wait at the line while a light is red and drive on when it turns green. "
          "Signal right at the last junction and park in the bay.",
    objects=[traffic_light("light1", (0, 0, LIGHTS[0]), state=2, red=0, orange=0, green=100000),
             traffic_light("light2", (0, 0, LIGHTS[1]), red=30, orange=2, green=12),
             traffic_light("light3", (0, 0, LIGHTS[2]), red=20, orange=2, green=14),
             indicator_check("check1", (0, 0, 4 * PITCH - 34)),
             bay("bay", (60, 0, 4 * PITCH - LANE), yaw=90)],
    targets=["bay"],
    route=[wp((LANE, 0, LIGHTS[0] - 8), 30, "waitGreen", light="light1"),
           wp((LANE, 0, LIGHTS[1] - 8), 30, "waitGreen", light="light2"),
           wp((LANE, 0, 4 * PITCH - 44), 30),
           wp((LANE, 0, 4 * PITCH - 28), 25, "indicateRight"),
           wp((LANE, 0, LIGHTS[2] - 8), 25, "waitGreen", light="light3"),
           wp((5, 0, 4 * PITCH - 4), 12),
           wp((14, 0, 4 * PITCH - LANE), 15),
           wp((60, 0, 4 * PITCH - LANE), 20, "hold")])

# Learning 4: at dusk. Headlights on from the start, hazard lights where a broken-down van blocks
# the lane (pass it on the left), a signalled right turn and a bay.
W = -PITCH  # the first street west of the avenue
DUSK = {"id": "dusk", "name": "Dusk", "rotation": [12, 250, 0], "components": [
    {"type": "SunLight", "fields": {"color": [1, 0.62, 0.38, 1], "intensity": 0.55, "ambient": [0.2, 0.22, 0.34, 1],
                                    "shadows": True}},
    {"type": "Environment", "fields": {"skyTop": [0.1, 0.12, 0.3, 1], "skyBottom": [0.93, 0.5, 0.3, 1],
                                        "fogColor": [0.42, 0.32, 0.36, 1], "fogStart": 90, "fogEnd": 450}}]}
VAN = [{"id": "van", "name": "BrokenDownVan", "position": [W + LANE, 0, 122], "components": [
           {"type": "BoxCollider", "fields": {"size": [2.2, 2.6, 5.5], "center": [0, 1.3, 0]}},
           {"type": "MeshRenderer", "fields": {"shape": "box", "size": [2.2, 2.6, 5.5], "color": [0.85, 0.86, 0.88, 1],
                                               "center": [0, 1.3, 0]}}]},
       {"id": "vanLamps", "name": "HazardLamps", "parent": "van", "position": [0, 0.9, -2.77], "components": [
           {"type": "MeshRenderer", "fields": {"shape": "box", "size": [2.0, 0.2, 0.05], "color": [1, 0.55, 0.05, 1],
                                               "castShadows": False}}]},
       {"id": "triangle", "name": "WarningTriangle", "position": [W + LANE, 0.45, 108], "rotation": [0, 0, 0],
        "components": [{"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [0.9, 0.06, 0.9],
                                                           "color": [0.95, 0.1, 0.05, 1]}}]}]
LEVELS[5] = level(
    "5_Learning4", spawn=(W + LANE, 1.2, 15), timer=180,
    intro="Night is falling: switch on the headlights. A van has broken down ahead: put the hazard "
          "lights on, pass it with care, then signal right and park in the bay.",
    objects=[DUSK,
             judge("lightsCheck", (W, 0, 45), (12, 6, 2), "LightsONUse", name="HeadlightsCheck"),
             judge("hazardCheck", (W, 0, 100), (12, 6, 2), "HazardLightsUse", name="HazardCheck")] + VAN + [
             indicator_check("check1", (W, 0, 2 * PITCH - 26)),
             bay("bay", (W + 52, 0, 2 * PITCH - LANE), yaw=90)],
    targets=["bay"],
    route=[wp((W + LANE, 0, 60), 30, "lightsOn"),
           wp((W + LANE, 0, 98), 25, "hazardOn"),
           wp((W - LANE, 0, 112), 20),
           wp((W - LANE, 0, 130), 20),
           wp((W + LANE, 0, 146), 25, "hazardOff"),
           wp((W + LANE, 0, 2 * PITCH - 20), 25, "indicateRight"),
           wp((W + 5, 0, 2 * PITCH - 4), 12),
           wp((W + 14, 0, 2 * PITCH - LANE), 15),
           wp((W + 52, 0, 2 * PITCH - LANE), 20, "hold")])

# Learning 5: every rule on one drive east along the street north of the centre, then north to
# the depot: a light, a stop sign, signalled turns, and a bay to reverse into.
N = 2 * PITCH  # the street the drive starts on
LEVELS[6] = level(
    "6_Learning5", spawn=(-2 * PITCH + 20, 1.2, N - LANE), spawn_yaw=90, timer=240,
    intro="Your final lesson uses every rule: lights, a stop sign and your indicators. At the depot, "
          "drive past the orange bay, stop, and reverse into it.",
    objects=[traffic_light("light1", (-PITCH - 8, 0, N), yaw=90, red=25, orange=2, green=12),
             stop_sign("stop1", (-14, 0, N), yaw=90),
             indicator_check("check1", (PITCH - 32, 0, N), yaw=90),
             stop_sign("stop2", (PITCH - 14, 0, N), yaw=90),
             bay("bay", (PITCH + LANE, 0, N + 50), yaw=180, reverse=True, name="ReverseBay")],
    targets=["bay"],
    route=[wp((-PITCH - 16, 0, N - LANE), 30, "waitGreen", light="light1"),
           wp((-14, 0, N - LANE), 30, "stop", 2),
           wp((PITCH - 40, 0, N - LANE), 30),
           wp((PITCH - 26, 0, N - LANE), 25, "indicateLeft"),
           wp((PITCH - 14, 0, N - LANE), 25, "stop", 2),
           wp((PITCH - 4, 0, N - 1), 12),
           wp((PITCH + LANE, 0, N + 12), 15),
           wp((PITCH + LANE, 0, N + 72), 20, "stop", 1),
           wp((PITCH + LANE, 0, N + 50), 6, "reverse")])

if __name__ == "__main__":
    write_templates()
    files = {}
    for index, scene in sorted(LEVELS.items()):
        files[index] = (scene["name"], "scenes/learning_%d.json" % (index - 1))
        write_json("content/" + files[index][1], scene)
    add_to_plan(files)
