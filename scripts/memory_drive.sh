#!/usr/bin/env bash
# The windowed game's resident memory over a scripted drive, drawn offscreen (no display needed):
#   scripts/memory_drive.sh [BUILD_DIR] [SCENE] [MINUTES]     (default build 4 10)
# SCENE is a build index of the test plan (tests/scenarios/test_plan.json; PLAN=FILE for another).
# Skips the level's intro, starts the engine and drives (accelerate, brake, steer) for MINUTES of
# game time, printing the resident set every 10 s of wall time and a summary at the end. Set
# LP_NUM_THREADS, taskset and the like outside, as for bench_render.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scene=${2:-4}
minutes=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/drive.script
{
  echo "wait 3.2"
  echo "click Canvas/Intro/Skip"
  echo "frames 10"
  echo "click Canvas/Controls/EngineButton"
  echo "frames 10"
  for ((i = 0; i < minutes * 6; ++i)); do  # ten seconds a round
    echo "press Canvas/Controls/Accelerator"
    echo "wait 4"
    echo "press Canvas/Controls/SteerLeft"
    echo "wait 1"
    echo "release Canvas/Controls/SteerLeft"
    echo "release Canvas/Controls/Accelerator"
    echo "press Canvas/Controls/Brake"
    echo "wait 3"
    echo "release Canvas/Controls/Brake"
    echo "press Canvas/Controls/SteerRight"
    echo "wait 2"
    echo "release Canvas/Controls/SteerRight"
  done
} >"$script"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
"$build/coachline" --scene "$scene" --plan "${PLAN:-tests/scenarios/test_plan.json}" --script "$script" --fresh-store --store "$work/p.db" --analytics - --quiet \
  >"$work/out.txt" 2>&1 &
pid=$!
rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status" 2>/dev/null || true; }
sleep 1
first=$(rss)
echo "after 1 s: ${first} MB"
start=$SECONDS
max=$first
last=$first
while kill -0 "$pid" 2>/dev/null; do
  sleep 10
  now=$(rss)
  [ -z "$now" ] && break
  last=$now
  ((now > max)) && max=$now
  echo "$((SECONDS - start + 1)) s: ${now} MB"
done
wait "$pid" || true
echo "memory_drive: scene $scene, $minutes min of game time in $((SECONDS - start + 1)) s: first ${first} MB, last ${last} MB, most ${max} MB"
tail -1 "$work/out.txt"
