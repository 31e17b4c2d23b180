#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the include graph between the program's folders as a Mermaid
# flowchart (the picture in doc/hacking.md): an arrow A --> B says that some
# file of A includes a file of B with #include "...".  Tests, benchmarks,
# fuzz targets and tools are left out; an include is found beside the
# including file first, then from the root, as the compiler finds it, and
# one that names no file of the tree (a generated header) is left out.  The
# game's shared records (the game-wide record, its types, the box) have a
# box of their own, as the game's layer check (tests/game/game_layers.cmake)
# puts them under every folder of the game.
#
#   bash tools/include-graph.sh          the Mermaid block
#   bash tools/include-graph.sh --edges  one "A B" line an edge
set -euo pipefail
cd "$(dirname "$0")/.."

# The box a file of the tree is drawn in, or nothing for a file left out.
node_of() {
  case "$1" in
    */tests/* | */bench/*) ;;
    app/game_state.h | app/game_types.h | puzzle/board.h) echo records ;;
    app/* | puzzle/* | screen/* | input/* | feedback/*) echo "${1%%/*}" ;;
    platform/platform.h | platform/sjis_literal.h) echo platform_h ;;
    platform/services.h | platform/services.cpp) echo services ;;
    platform/play_on.h) echo play_on ;;
    platform/pointer.h | platform/pointer.cpp) echo pointer ;;
    platform/no_bus_autolaunch.h) echo no_bus_autolaunch ;;
    platform/*/*)
      local rest="${1#platform/}"
      echo "${rest%%/*}"
      ;;
    solver/*) echo solver ;;
  esac
}

edges() {
  local file folder name target from to
  while IFS= read -r -d '' file; do
    file="${file#./}"
    from="$(node_of "$file")"
    [ -n "$from" ] || continue
    folder="$(dirname "$file")"
    while IFS= read -r name; do
      if [ -f "$folder/$name" ]; then
        target="$(realpath -m --relative-to=. "$folder/$name")"
      elif [ -f "$name" ]; then
        target="$name"
      else
        continue
      fi
      to="$(node_of "$target")"
      if [ -n "$to" ] && [ "$to" != "$from" ]; then
        echo "$from $to"
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(find app puzzle screen input feedback platform solver -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0)
}

mapfile -t all < <(edges | sort -u)

if [ "${1:-}" = "--edges" ]; then
  printf '%s\n' "${all[@]}"
  exit 0
fi

label() {
  case "$1" in
    records) echo 'shared records' ;;
    platform_h) echo 'platform/platform.h' ;;
    services) echo 'platform/services' ;;
    play_on) echo 'platform/play_on.h' ;;
    pointer) echo 'platform/pointer' ;;
    no_bus_autolaunch) echo 'platform/no_bus_autolaunch.h' ;;
    app | puzzle | screen | input | feedback | solver) echo "$1/" ;;
    *) echo "platform/$1/" ;;
  esac
}

group() {
  local title="$1" id="$2"
  shift 2
  echo "  subgraph $id [\"$title\"]"
  local node
  for node in "$@"; do
    echo "    ${node}[\"$(label "$node")\"]"
  done
  echo "  end"
}

echo '```mermaid'
echo 'flowchart TD'
group "the game" game app puzzle screen input feedback records
group "the platform" plat platform_h services play_on pointer
group "the model" model pc98
group "front ends" fronts terminal window web headless
group "back ends and helpers" backs sound speech silent raster no_bus_autolaunch
group "zomo-solve" solve solver
for edge in "${all[@]}"; do
  echo "  ${edge% *} --> ${edge#* }"
done
echo '```'
