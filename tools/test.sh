#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and runs the whole
# test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for a bounded time.
bash tools/sanitize.sh
bash tools/fuzz.sh
