#!/usr/bin/env bash
# Installs what is needed (Debian packages) and configures and builds in
# build/.  `setup.sh play` takes what the game needs and builds the game
# alone; `setup.sh` takes what the test suite needs too and builds it all.
set -euo pipefail
cd "$(dirname "$0")/.."
lists="tools/debian-packages.txt"
tests=ON
if [ "${1:-}" = play ]; then
  tests=OFF
else
  lists="$lists tools/debian-test-packages.txt"
fi
packages=$(cat $lists | grep -v -E '^\s*(#|$)' | tr '\n' ' ')
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y $missing
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOMO_TESTS=$tests
cmake --build build -j"$(nproc)"
