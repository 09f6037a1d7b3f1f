#!/usr/bin/env bash
# Drives every level of the scene plan that has an autopilot route, headless, and prints a line
# per level as it goes and a table at the end. Exits 1 when a level is not cleared.
# scripts/autopilot.sh [BUILD_DIR [PLAN...]]   (default build, and the shipped plan followed by
# the plan with the test levels)
set -uo pipefail
cd "$(dirname "$0")/.."
runner="${1:-build}/coachline-run"
plans=("${@:2}")
[ "${#plans[@]}" -gt 0 ] || plans=(content/scenes/plan.json tests/scenarios/test_plan.json)
[ -x "$runner" ] || { echo "autopilot.sh: no $runner; build first (scripts/build.sh)" >&2; exit 2; }
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen

# Each plan's levels whose scene file holds an AutopilotRoute, in build order, a scene file
# named by two plans once: "PLAN INDEX NAME".
mapfile -t levels < <(python3 - "${plans[@]}" <<'PY'
import json, sys
seen = set()
for path in sys.argv[1:]:
  plan = json.load(open(path))
  for p in sorted(plan, key=lambda p: p["index"]):
    if p["file"] in seen:
        continue
    seen.add(p["file"])
    try:
        scene = json.load(open("content/" + p["file"]))
    except (OSError, ValueError):
        continue
    def routes(objs):
        return any(c.get("type") == "AutopilotRoute" for o in objs for c in o.get("components", []))
    if routes(scene.get("objects", [])):
        print(path, p["index"], p["name"])
PY
)
[ "${#levels[@]}" -gt 0 ] || { echo "autopilot.sh: no level of the plan has an AutopilotRoute" >&2; exit 2; }

rows=() failed=0 n=0
for entry in "${levels[@]}"; do
    n=$((n + 1))
    read -r plan index name <<<"$entry"
    line=$("$runner" --plan "$plan" --autopilot --scene "$index" --quiet --analytics - 2>&1 | grep '^autopilot: ' | tail -n 1)
    if [[ $line =~ :\ cleared\ in\ ([0-9.]+)\ s,\ tips\ (-?[0-9]+)\ \((-?[0-9]+)\),\ score\ (-?[0-9]+) ]]; then
        cleared=yes time=${BASH_REMATCH[1]} tips="${BASH_REMATCH[2]} (${BASH_REMATCH[3]})" score=${BASH_REMATCH[4]}
    elif [[ $line =~ NOT\ cleared\ \((.*)\)\ after\ ([0-9.]+)\ s,\ tips\ (-?[0-9]+)\ \((-?[0-9]+)\) ]]; then
        cleared="no: ${BASH_REMATCH[1]}" time=${BASH_REMATCH[2]} tips="${BASH_REMATCH[3]} (${BASH_REMATCH[4]})" score=0
        failed=1
    else
        cleared="no: ${line:-the runner printed no result}" time=- tips=- score=-
        failed=1
    fi
    printf '[%d/%d] %s: %s\n' "$n" "${#levels[@]}" "$name" "${line#"autopilot: $name: "}"
    rows+=("$(printf '%-22s %-10s %8s %10s %7s' "$name" "$cleared" "$time" "$tips" "$score")")
done

echo
printf '%-22s %-10s %8s %10s %7s\n' level cleared "time s" tips score
for r in "${rows[@]}"; do echo "$r"; done
exit "$failed"
