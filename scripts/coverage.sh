#!/usr/bin/env bash
# Builds the suite with coverage (gcc --coverage, no optimisation), runs it, and prints what it
# left dark: lines and branches run over all of src/, then every source file below half its lines.
#   scripts/coverage.sh [DIR]      (default build-coverage; JOBS=N bounds the build's jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-coverage}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
command -v gcovr >/dev/null || scripts/setup.sh
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCOACHLINE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_EXE_LINKER_FLAGS=--coverage >/dev/null
cmake --build "$dir" -j "$jobs"
find "$dir" -name '*.gcda' -delete
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
ctest --test-dir "$dir" -j "$jobs" --output-on-failure || echo "coverage: some tests failed; figures are for the run as it went"
summary="$dir/coverage.json"
# Branches the compiler made up (exception edges, inlined library code) are not the code's own.
gcovr -r . --object-directory "$dir" --exclude-directories "$dir/CMakeFiles/[0-9.]+" --filter 'src/' --exclude-throw-branches --exclude-unreachable-branches \
  -j "$jobs" --json-summary "$summary" --json-summary-pretty >/dev/null
python3 - "$summary" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print(f"lines:    {s['line_percent']:.1f} % ({s['line_covered']} of {s['line_total']})")
print(f"branches: {s['branch_percent']:.1f} % ({s['branch_covered']} of {s['branch_total']})")
files = {f['filename']: f for f in s['files']}  # one entry per file, however many objects built it
low = sorted((f for f in files.values() if f['line_total'] and f['line_percent'] < 50), key=lambda f: f['line_percent'])
print(f"files below half of their lines ({len(low)}):")
for f in low:
    print(f"  {f['line_percent']:5.1f} %  {f['line_covered']:5d} / {f['line_total']:<5d} {f['filename']}")
PY
