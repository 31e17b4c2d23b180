#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and runs the whole
# test suite: the plain build's tests, the same suite under AddressSanitizer
# and UndefinedBehaviorSanitizer, then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" | tee build/ctest-summary.log
bash tools/sanitize.sh
bash tools/fuzz.sh
# Any failure above has stopped the script; say what ran.
count=$(sed -n 's/.* tests failed out of \([0-9][0-9]*\).*/\1/p' build/ctest-summary.log | tail -n 1)
echo "suite: ${count:-0} passed, 0 failed"
