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

if __name__ == "__main__":
    write_templates()
    files = {}
    for index, scene in sorted(LEVELS.items()):
        files[index] = (scene["name"], "scenes/learning_%d.json" % (index - 1))
        write_json("content/" + files[index][1], scene)
    add_to_plan(files)
