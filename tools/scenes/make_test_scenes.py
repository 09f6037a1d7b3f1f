#!/usr/bin/env python3
"""Writes the level test scene of content/scenes from the level HUD of levelkit.py (the shared
world is written by tools/make_world/make_world.py, the start scene and the menu by
make_menu_scenes.py, the shipped levels by make_levels.py). The JSON files are the source of
truth for the game; this script only saves typing when the layout of the test level changes. Run
from the repository root."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelkit  # noqa: E402

objects = levelkit.level_objects()
with open("content/scenes/level_test.json", "w") as f:
    json.dump({"name": "2_LevelTest", "objects": objects}, f, indent=1)
    f.write("\n")

# The shared world (scene 42) is made by tools/make_world/make_world.py.

# The driving HUD's later parts (wheel, dashboard, objective pointer, controls page), for every level.
import runpy  # noqa: E402
runpy.run_path("tools/scenes/level_hud.py", run_name="__main__")
