#!/usr/bin/env bash
# Installs what is missing, builds, and plays the game: in a window when there is a display,
# otherwise the headless runner on the start scene. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
if [ -x build/coachline ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/coachline "$@"
fi
echo "play: no display here; playing the start scene headless (see docs/runner.md to script a run)"
exec build/coachline-run "$@"
