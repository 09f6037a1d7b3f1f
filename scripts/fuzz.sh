#!/usr/bin/env bash
# Fuzzes the scene reader and runner scripts with libFuzzer and the sanitizers.
#   scripts/fuzz.sh [seconds per target] [workers per target]
# Builds build-fuzz with clang (only what the targets need), seeds each corpus from the shipped
# content and scripts, and runs each target for the given time (default 60 s, one worker). A
# crash, sanitizer report or hang stops with status 1 and names the input under
# build-fuzz/artifacts/; keep it as a regression in tests/fuzz/<target>/ once it is fixed.
# Each target's line "fuzz: TARGET executed N inputs" counts the inputs run over all workers.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOACHLINE_FUZZ=ON \
  -DCOACHLINE_FRONTEND=OFF -DCOACHLINE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_scene fuzz_script
export ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1

seed() {  # target, files...
  local dir=build-fuzz/seeds/$1
  shift
  rm -rf "$dir" && mkdir -p "$dir"
  for f in "$@"; do cp "$f" "$dir/$(echo "$f" | tr / _)"; done
}
shopt -s globstar nullglob
seed fuzz_scene content/**/*.json tests/runner/*.json fuzz/seeds/*.json tests/fuzz/fuzz_scene/*
seed fuzz_script tests/scenarios/*.script tests/runner/*.script tests/frontend/*.script tests/fuzz/fuzz_script/*

status=0 total=0
for target in fuzz_scene fuzz_script; do
  corpus=build-fuzz/corpus/$target artifacts=build-fuzz/artifacts/$target/
  dict=fuzz/${target#fuzz_}.dict
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz: $target for ${seconds}s with $workers worker(s)"
  log=build-fuzz/$target.log
  fork=()
  if ((workers > 1)); then fork=(-fork="$workers" -ignore_crashes=0); fi
  if ! build-fuzz/fuzz/$target "$corpus" "build-fuzz/seeds/$target" -dict="$dict" -max_total_time="$seconds" \
      -max_len=131072 -timeout=20 -rss_limit_mb=2560 -close_fd_mask=1 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "${fork[@]}" >"$log" 2>&1; then
    status=1
    echo "fuzz: $target FOUND A FAULT; see $log and $artifacts" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -20 >&2 || true
  fi
  # One worker prints its final count; with several, the last progress line counts all of them.
  if ((workers > 1)); then
    runs=$(grep -oE '#[0-9]+: cov:' "$log" | tail -1 | tr -dc 0-9 || true)
  else
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
  fi
  echo "fuzz: $target executed ${runs:-0} inputs"
  total=$((total + ${runs:-0}))
done
echo "fuzz: $total inputs in total"
exit $status
