#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of fuzz/ with clang (and AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz (the fuzz preset), then runs
# each for a bounded time: FUZZ_SECONDS, 40 by default.  Each target
# fuzz_<name> starts from its seed corpus in fuzz/corpus/<name>/ and keeps
# what it finds in build-fuzz/corpus/; a fault stops the script, the input
# that shows it saved in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
seconds="${FUZZ_SECONDS:-40}"
cmake --preset fuzz
mapfile -t targets < <(cmake --build build-fuzz --target help | sed -n 's/^\.\.\. \(fuzz_[a-z_]*\).*/\1/p')
cmake --build --preset fuzz -j"$(zomo_jobs)" --target "${targets[@]}"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p build-fuzz/artifacts
: >build-fuzz/fuzz-summary.log
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target#fuzz_}"
  mkdir -p "build-fuzz/corpus/$target" "$seeds"
  log="build-fuzz/$target.log"
  if ! "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=20 \
      -artifact_prefix="build-fuzz/artifacts/$target-" \
      "build-fuzz/corpus/$target" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target: fault found; the input that shows it is in build-fuzz/artifacts/" >&2
    exit 1
  fi
  echo "$target: $(grep -E '^Done' "$log" | tail -n 1)" | tee -a build-fuzz/fuzz-summary.log
done
