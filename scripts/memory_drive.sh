#!/usr/bin/env bash
# The windowed game's resident memory over a scripted drive, drawn offscreen (no display needed):
#   scripts/memory_drive.sh [BUILD_DIR] [SCENE] [MINUTES]     (default build 4 10)
# SCENE is a build index of the test plan (tests/scenarios/test_plan.json; PLAN=FILE for another).
# Skips the level's intro, starts the engine and drives (accelerate, brake, steer) for MINUTES of
# game time, opening the level again every five minutes (its clock ends it after six); prints
# the resident set every second for the first 10 s of wall time, then every 10 s, and a summary
# at the end. Set LP_NUM_THREADS, taskset and the like outside, as for
# bench_render, e.g. `LP_NUM_THREADS=2 taskset -c 2,3 scripts/memory_drive.sh build 4 10`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scene=${2:-4}
minutes=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/drive.script
start_level() {
  echo "wait 3.2"
  echo "click Canvas/Intro/Skip"
  echo "frames 10"
  echo "click Canvas/Controls/EngineButton"
  echo "frames 10"
}
{
  start_level
  for ((i = 0; i < minutes * 6; ++i)); do  # ten seconds a round
    # The level's clock ends it after six minutes: it is opened again every five.
    if ((i > 0 && i % 30 == 0)); then
      echo "load $scene"
      start_level
    fi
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
# Resident MB by kind of mapping: the heap, the shader compiler's code, other anonymous memory.
parts() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {n = $6 == "" ? "anon" : $6 ~ /libLLVM/ ? "libLLVM" : $6 == "[heap]" ? "heap" : "other"}
       /^Rss:/ {r[n] += $2}
       END {printf "heap %d, libLLVM %d, anon %d, other files %d", r["heap"] / 1024, r["libLLVM"] / 1024, r["anon"] / 1024, r["other"] / 1024}' \
    "/proc/$pid/smaps" 2>/dev/null || true
}
start=$SECONDS
first=""
max=0
last=0
split=""
# Every second while the level loads and starts, then every ten.
for ((t = 1; ; t += t < 10 ? 1 : 10)); do
  sleep $((t < 11 ? 1 : 10))
  kill -0 "$pid" 2>/dev/null || break
  now=$(rss)
  [ -z "$now" ] && break
  [ -z "$first" ] && first=$now
  last=$now
  split=$(parts)
  ((now > max)) && max=$now
  echo "$((SECONDS - start)) s: ${now} MB ($split)"
done
wait "$pid" || true
echo "memory_drive: scene $scene, $minutes min of game time in $((SECONDS - start)) s: first ${first} MB, last ${last} MB, most ${max} MB"
echo "memory_drive: last sample by mapping, MB: $split"
tail -1 "$work/out.txt"
