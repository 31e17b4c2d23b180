#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for a web browser: installs Debian's emscripten (and what
# the page needs) if it is missing, then configures and builds the web
# preset (CMakePresets.json, platform/web/CMakeLists.txt).  The page is in
# build-web/ (or the folder given), a static folder that any web server can
# serve: index.html, index.js, index.wasm, beeper_worklet.js and
# beeper.wasm.  Its tests: ctest --preset web (or --test-dir FOLDER).
#
#   bash tools/build-web.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
zomo_install_packages tools/debian-web-packages.txt
# Debian's emscripten finds its optimiser's parser (node-acorn) here, and
# runs on Debian's Python, which has what its tools import.
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
out=${1:-build-web}
if [ "$out" = build-web ]; then
  emcmake cmake --preset web >/dev/null
  cmake --build --preset web -j"$(zomo_jobs)"
else
  emcmake cmake --preset web -B "$out" >/dev/null
  cmake --build "$out" -j"$(zomo_jobs)"
fi
echo "Built $out/index.html (serve it: python3 -m http.server -d $out)" >&2
