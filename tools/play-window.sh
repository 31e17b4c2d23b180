#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and starts the game
# in a window of its own (build/zomo-window).  Arguments go to the game: a
# course number 1-5 and/or /F5 or /F6.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh play
if [ ! -x build/zomo-window ]; then
  echo "build/zomo-window was not built: it needs SDL2 (libsdl2-dev) and GNU Unifont (unifont)" >&2
  exit 1
fi
exec build/zomo-window "$@"
