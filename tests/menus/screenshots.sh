#!/bin/sh
# Pictures of every menu screen at 1280x720 and 800x600 (and the phone shape 2400x1080), written to
# DIR/WxH/ (default /tmp/coachline_menu_shots). Run from the repository root after a build.
set -e
out=${1:-/tmp/coachline_menu_shots}
bin=${COACHLINE:-build/coachline}
shots=/tmp/coachline_menu_shots
for size in 1280x720 800x600 2400x1080; do
  rm -rf "$shots" && mkdir -p "$shots"
  for script in screenshots no_internet; do
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=null "$bin" --size "$size" --fresh-store \
      --store /tmp/coachline_menu_shots.db --analytics - --quiet --script tests/menus/$script.script
  done
  mkdir -p "$out.$size" && mv "$shots"/*.png "$out.$size"/
done
echo "pictures in $out.<size>/"
