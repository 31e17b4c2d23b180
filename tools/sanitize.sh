#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan (the asan preset) and runs the test suite there.  Any report
# fails the run: every sanitizer stops the program at its first finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
cmake --preset asan
cmake --build --preset asan -j"$(zomo_jobs)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks of the libraries the game links (not of the game) are listed there.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0"
ctest --preset asan -j"$(zomo_jobs)" | tee build-asan/ctest-summary.log
