#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's picture of build/zomo in a real terminal: Debian's xterm
# under Xvfb, course 1 played for five of the solver's moves with xdotool
# key events (NumLock on, so the pad types the cell digits), the screen
# taken with ImageMagick's import and cropped to the terminal's window.
#
#   bash tools/terminal-picture.sh [OUT.png]    (default doc/pictures/xterm.png)
#
# It plays ZOMO_PROGRAM, build/zomo unless set.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-doc/pictures/xterm.png}
program=${ZOMO_PROGRAM:-build/zomo}
display=:${ZOMO_PICTURE_DISPLAY:-71}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
numlockx on
LANG=C.UTF-8 SDL_AUDIODRIVER=dummy ZOMO_SPEECH=off xterm -u8 -fa 'DejaVu Sans Mono' -fd 'Noto Sans Mono CJK JP' -fs 12 \
  -geometry 80x25+0+0 -bg black -fg white -bw 0 -title zomo -e "$program" 1 &
pids+=($!)
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^zomo$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "terminal-picture: no xterm window" >&2; exit 1; }
sleep 2
xdotool windowfocus --sync "$window"
# Course 1's first five moves in the desktop layout: zomo-solve 1 --keys desktop.
for key in KP_2 Down Right KP_5 Down Down KP_4 Right; do
  xdotool key "$key" 2>/dev/null  # no window manager: xdotool says so
  sleep 0.7
done
sleep 1
# The window's place and size, from xdotool's NAME=VALUE lines.
declare -A geometry=()
while IFS='=' read -r name value; do
  geometry[$name]=$value
done < <(xdotool getwindowgeometry --shell "$window")
for name in X Y WIDTH HEIGHT; do
  [[ ${geometry[$name]:-} =~ ^[0-9]+$ ]] || { echo "terminal-picture: no $name of the xterm window" >&2; exit 1; }
done
width=${geometry[WIDTH]} height=${geometry[HEIGHT]}
import -window root -crop "${width}x${height}+${geometry[X]}+${geometry[Y]}" +repage "$out"
echo "wrote $out (${width} x ${height})"
