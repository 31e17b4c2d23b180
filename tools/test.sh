#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and runs the whole
# test suite: the plain build's tests, the web page in headless Chromium
# and its core under Node.js,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
mkdir -p build
ctest --test-dir build --output-on-failure -j"$(nproc)" | tee build/ctest-summary.log
# The web page: built with emscripten, played in headless Chromium.
bash tools/build-web.sh
/usr/bin/python3 platform/web/tests/browser_test.py build-web build/zomo-solve build/platform/pc98/tests/zomo-beeper-samples
# The same core compiled to WebAssembly, every course won under Node.js.
bash tools/build-web-core.sh
node build-web/core/zomo_core.js
bash tools/sanitize.sh
bash tools/fuzz.sh
# Any failure above has stopped the script.  Say what ran: what each ctest
# run counted, and the fuzz targets.
passed=0
failed=0
for log in build/ctest-summary.log build-asan/ctest-summary.log; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  run_failed=$(sed -n 's/.*tests passed, \([0-9][0-9]*\) tests failed out of.*/\1/p' <<<"$line")
  run_total=$(sed -n 's/.*tests failed out of \([0-9][0-9]*\).*/\1/p' <<<"$line")
  passed=$((passed + ${run_total:-0} - ${run_failed:-0}))
  failed=$((failed + ${run_failed:-0}))
done
fuzzed=$(grep -c ': Done' build-fuzz/fuzz-summary.log 2>/dev/null || true)
passed=$((passed + ${fuzzed:-0} + 2))  # and the web page's test and the core under Node.js
echo "suite: ${passed} passed, ${failed} failed"
