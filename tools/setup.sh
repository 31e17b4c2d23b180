#!/usr/bin/env bash
# Installs what is needed (Debian packages) and configures and builds in
# build/.  `setup.sh play` takes what the game needs and builds the game
# alone, saying in a few lines what it does (and nothing when everything is
# in place already); `setup.sh` takes what the test suite needs too, builds
# it all and shows the whole build's output.
set -euo pipefail
cd "$(dirname "$0")/.."
lists="tools/debian-packages.txt"
tests=ON
quiet=false
if [ "${1:-}" = play ]; then
  tests=OFF
  quiet=true
else
  lists="$lists tools/debian-test-packages.txt"
fi
say() { if $quiet; then echo "$@" >&2; fi; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Runs a step; in play mode its output goes to the log and is shown only if
# the step fails.
run() {
  if $quiet; then
    if ! "$@" >"$log" 2>&1; then
      tail -n 40 "$log" >&2
      echo "failed: $*" >&2
      exit 1
    fi
  else
    "$@"
  fi
}

packages=$(cat $lists | grep -v -E '^\s*(#|$)' | tr '\n' ' ')
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  say "Installing Debian packages:$missing"
  run $sudo_cmd apt-get update
  run env DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y $missing
fi

if $quiet; then
  configured=$(sed -n 's/^ZOMO_TESTS:BOOL=//p' build/CMakeCache.txt 2>/dev/null || true)
  if [ "$configured" != "$tests" ]; then
    say "Configuring the build in build/"
    run cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOMO_TESTS=$tests -DZOMO_WERROR=OFF
  fi
else
  # The test suite's build holds the code to its warnings: any is an error.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOMO_TESTS=$tests -DZOMO_WERROR=ON
fi

if $quiet; then
  # The build's progress on one line, and only when something is built.
  shown=false
  status=0
  cmake --build build -j"$(nproc)" >"$log" 2>&1 &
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
    echo "failed: the build (the whole output: cmake --build build)" >&2
    exit 1
  fi
else
  cmake --build build -j"$(nproc)"
fi
