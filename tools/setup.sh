#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is needed (Debian packages), and for playing builds the game.
#
#   setup.sh play   what the game needs; configures (once) and builds
#                   build-play/, the play preset, saying in a line or two
#                   what it does and nothing when everything is in place
#   setup.sh test   what the test suite needs besides (tools/test.sh
#                   builds its own folders); the default
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
mode=${1:-test}
case "$mode" in
  play) lists=(tools/debian-packages.txt) ;;
  test) lists=(tools/debian-packages.txt tools/debian-web-packages.txt tools/debian-test-packages.txt) ;;
  *) echo "usage: setup.sh [play|test]" >&2; exit 2 ;;
esac

if [ "$mode" = test ]; then
  zomo_install_packages "${lists[@]}"
  exit 0
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Runs a step with its output in the log, shown only if the step fails.
quietly() {
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "failed: $*" >&2
    exit 1
  fi
}

mapfile -t missing < <(zomo_missing_packages "${lists[@]}")
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}" >&2
  quietly zomo_apt_install "${missing[@]}"
fi

# The play build has a folder of its own, so the test builds never
# reconfigure it (nor it them).
if [ ! -f build-play/CMakeCache.txt ]; then
  echo "Configuring the build in build-play/" >&2
  quietly cmake --preset play
fi

# The build's progress on one line, and only when something is built.
shown=false
status=0
cmake --build --preset play -j"$(zomo_jobs)" >"$log" 2>&1 &
builder=$!
while kill -0 "$builder" 2>/dev/null; do
  if grep -q 'Building CXX' "$log"; then
    percent=$(grep -o '^\[ *[0-9]*%\]' "$log" | tail -n 1 | tr -dc '0-9')
    printf '\rBuilding the game: %s%%' "${percent:-0}" >&2
    shown=true
  fi
  sleep 0.5
done
wait "$builder" || status=$?
if $shown; then printf '\rBuilding the game: done\n' >&2; fi
if [ "$status" -ne 0 ]; then
  tail -n 40 "$log" >&2
  echo "failed: the build (the whole output: cmake --build --preset play)" >&2
  exit 1
fi
