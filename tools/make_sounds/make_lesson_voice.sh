#!/bin/sh
# The first-run lesson's spoken instructions, read by espeak-ng (same bytes each run). Run from
# the repository root; the written steps in tools/scenes/make_menu_scenes.py say the same.
set -e
espeak-ng -v en-gb -s 150 -w content/sounds/lesson.wav \
  "Welcome to your first driving lesson. Tap start engine. Then hold the green pedal to drive ahead, and stop on the yellow square. Wait there until the lesson ends."
