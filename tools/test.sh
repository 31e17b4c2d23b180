#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up on a fresh Debian machine, builds, and runs the whole
# test suite, each build in a folder of its own (CMakePresets.json):
#
#   build-ci/     g++, warnings as errors: the whole suite
#   build-clang/  clang, warnings and clang-tidy findings (.clang-tidy) as
#                 errors, the programs in games/: the
#                 everyday tests
#   build-web/    the web page (emscripten): its core under Node.js and the
#                 page in headless Chromium
#   build-asan/   the whole suite under AddressSanitizer and
#                 UndefinedBehaviorSanitizer (tools/sanitize.sh)
#   build-fuzz/   each fuzz target for a bounded time (tools/fuzz.sh)
#
# It ends on two lines: the time each stage took, and what ran, counted
# from each ctest run and the fuzz targets.  ZOMO_JOBS sets the number of jobs
# (one a processor unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
started=$SECONDS
jobs=$(zomo_jobs)
# Each stage, and the seconds it took.
times=()
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  times+=("$name $((SECONDS - start)) s")
}

# A preset's configure, build and tests, the tests' summary kept.
preset() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j"$jobs"
  ctest --preset "$1" -j"$jobs" | tee "build-$1/ctest-summary.log"
}
web() {
  bash tools/build-web.sh
  ctest --preset web -j"$jobs" | tee build-web/ctest-summary.log
}

timed setup bash tools/setup.sh test
timed ci preset ci
timed clang preset clang
timed web web
timed asan bash tools/sanitize.sh
timed fuzz bash tools/fuzz.sh

# Any failure above has stopped the script.  Say what ran: what each ctest
# run counted, and the fuzz targets.
passed=0
failed=0
runs=()
for build in build-ci build-clang build-web build-asan; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$build/ctest-summary.log" | tail -n 1 || true)
  run_failed=$(sed -n 's/.*tests passed, \([0-9][0-9]*\) tests failed out of.*/\1/p' <<<"$line")
  run_total=$(sed -n 's/.*tests failed out of \([0-9][0-9]*\).*/\1/p' <<<"$line")
  passed=$((passed + ${run_total:-0} - ${run_failed:-0}))
  failed=$((failed + ${run_failed:-0}))
  runs+=("${build#build-} ${run_total:-0}")
done
fuzzed=$(grep -c ': Done' build-fuzz/fuzz-summary.log || true)
passed=$((passed + fuzzed))
runs+=("fuzz targets ${fuzzed}")
elapsed=$((SECONDS - started))
stages=$(printf '%s, ' "${times[@]}")
echo "stages: ${stages%, }"
summary=$(printf '%s, ' "${runs[@]}")
echo "suite: ${passed} passed, ${failed} failed (${summary%, }) in $((elapsed / 60)) min $((elapsed % 60)) s"
