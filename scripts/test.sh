#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test: once as built
# for play (then makes the Debian package from that build) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer; then fuzzes the scene reader and runner scripts for a short while.
# scripts/test.sh --quick skips the sanitizer pass and the fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
scripts/build.sh build -DCOACHLINE_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/package.sh build
if [ "${1:-}" != "--quick" ]; then
  scripts/build.sh build-sanitize -DCOACHLINE_WERROR=ON -DCOACHLINE_SANITIZE=ON -DCOACHLINE_BENCH=OFF \
    -DCOACHLINE_FRONTEND=OFF
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
  scripts/fuzz.sh 45
fi
