#!/usr/bin/env bash
# Builds the game's core as the web page compiles it, with the headless
# machine and the solver, into build-web/core/zomo_core.js (or the folder
# given) for Node.js: platform/web/tests/node_core.cpp, which wins every
# course there.  Run it with `node build-web/core/zomo_core.js`.  Needs what
# tools/build-web.sh installs (Debian's emscripten and its Node.js).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
out=${1:-build-web/core}
mkdir -p "$out/obj"
sources=$(ls app/*.cpp puzzle/*.cpp screen/*.cpp input/*.cpp feedback/*.cpp platform/services.cpp \
  platform/pc98/*.cpp platform/headless/headless.cpp solver/solver.cpp tests/game/support.cpp \
  tests/playthrough/invariants.cpp platform/web/tests/node_core.cpp)
# The headless machine ends a run by throwing, so exceptions are on here
# (not in the page).  One file, the .wasm inside it: Node.js 18 and later
# would fetch() a .wasm beside it by its path, which fails.
flags=(-std=c++20 -O2 -I. -Itests/game -Itests/playthrough -Wall -Wextra -fexceptions)
objects=()
pids=()
for s in $sources; do
  o="$out/obj/$(echo "$s" | tr '/' '_').o"
  objects+=("$o")
  if [ ! -f "$o" ] || [ "$s" -nt "$o" ] || [ -n "$(find app puzzle screen input feedback platform solver tests -name '*.h' -newer "$o" -print -quit)" ]; then
    em++ "${flags[@]}" -c "$s" -o "$o" &
    pids+=($!)
  fi
done
for p in "${pids[@]}"; do wait "$p"; done
em++ -O2 -fexceptions "${objects[@]}" -o "$out/zomo_core.js" \
  -sENVIRONMENT=node -sSINGLE_FILE -sINITIAL_MEMORY=64MB -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
echo "Built $out/zomo_core.js (run it: node $out/zomo_core.js)" >&2
