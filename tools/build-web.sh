#!/usr/bin/env bash
# Builds the game for a web browser into build-web/ (or the folder given):
# index.html, index.js and index.wasm, a static folder that any web server
# can serve (python3 -m http.server -d build-web).  Installs Debian's emscripten and
# unifont first if they are missing.  The glyph table is written by a native
# build of tools/gen_font_table.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=""
for p in emscripten node-acorn unifont g++; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Installing Debian packages:$missing" >&2
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq $missing >/dev/null
fi
# Debian's emscripten finds its optimiser's parser (node-acorn) here.
export NODE_PATH=/usr/share/nodejs
# Debian's Python, which has what emscripten's tools import.
export EMSDK_PYTHON=/usr/bin/python3
out=${1:-build-web}
mkdir -p "$out/gen"
hex=/usr/share/unifont/unifont_jp.hex
if [ ! -x "$out/gen/gen_font_table" ] || [ tools/gen_font_table.cpp -nt "$out/gen/gen_font_table" ]; then
  g++ -std=c++20 -O2 -o "$out/gen/gen_font_table" tools/gen_font_table.cpp
fi
if [ ! -f "$out/gen/font_table.cpp" ] || [ "$out/gen/gen_font_table" -nt "$out/gen/font_table.cpp" ]; then
  "$out/gen/gen_font_table" "$hex" "$out/gen/font_table.cpp"
fi
sources=$(ls app/*.cpp puzzle/*.cpp screen/*.cpp input/*.cpp feedback/*.cpp platform/services.cpp \
  platform/pc98/*.cpp platform/raster/rasteriser.cpp platform/raster/font.cpp platform/web/main.cpp \
  platform/web/web_audio.cpp platform/web/web_keys.cpp platform/pointer.cpp platform/speech/count_reading.cpp)
flags=(-std=c++20 -O2 -I. -Wall -Wextra)
# Each file compiled once into build-web/obj, again only when it changed.
mkdir -p "$out/obj"
objects=()
pids=()
for s in $sources "$out/gen/font_table.cpp"; do
  o="$out/obj/$(echo "$s" | tr '/' '_').o"
  objects+=("$o")
  if [ ! -f "$o" ] || [ "$s" -nt "$o" ] || [ -n "$(find app puzzle screen input feedback platform -name '*.h' -newer "$o" -print -quit)" ]; then
    em++ "${flags[@]}" -Iplatform/raster -c "$s" -o "$o" &
    pids+=($!)
  fi
done
for p in "${pids[@]}"; do wait "$p"; done
# Linked again only when an object, a script or the page changed.
page_parts=(platform/web/web.js platform/web/web_audio.js platform/web/touch.js platform/web/index.html tools/build-web.sh)
if [ ! -f "$out/index.wasm" ] || [ -n "$(find "${objects[@]}" "${page_parts[@]}" -newer "$out/index.wasm" -print -quit)" ]; then
  em++ -O2 "${objects[@]}" -o "$out/index.html" \
    -sASYNCIFY -sASYNCIFY_IMPORTS='["zomo_wait","zomo_ended"]' \
    -sENVIRONMENT=web -sINITIAL_MEMORY=16MB -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 \
    --pre-js platform/web/web.js --pre-js platform/web/web_audio.js --pre-js platform/web/touch.js \
    --shell-file platform/web/index.html
fi
# The beeper's renderer for the page's audio thread: the model's timeline and
# square wave alone, a module with no imports (beeper_worklet.js runs it).
beeper_sources="platform/web/beeper_worklet.cpp platform/pc98/beeper_timeline.cpp platform/pc98/square_wave.cpp"
if [ ! -f "$out/beeper.wasm" ] || [ -n "$(find $beeper_sources platform/pc98 -newer "$out/beeper.wasm" -print -quit)" ]; then
  em++ "${flags[@]}" $beeper_sources -o "$out/beeper.wasm" --no-entry -sSTANDALONE_WASM \
    -sINITIAL_MEMORY=1MB -sTOTAL_STACK=64KB -sFILESYSTEM=0
fi
cp platform/web/beeper_worklet.js "$out/beeper_worklet.js"
echo "Built $out/index.html (serve it: python3 -m http.server -d $out)" >&2
