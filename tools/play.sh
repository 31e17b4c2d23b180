#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up on a fresh Debian machine, builds (build-play/), and
# starts the game.  Arguments go to the game: a course number 1-5 and/or
# /F5 or /F6.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh play
exec build-play/zomo "$@"
