#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A check by hand, not part of the suite: which of the keys that ask for
# words (Ctrl+Shift with the letter, or F12 with SHIFT, CTRL or Alt and then
# the letter) reach build/zomo in each terminal installed here.
#
#   platform/terminal/tests/request_keys_check.sh [terminal...]
#
# For each terminal (xterm kitty foot mlterm urxvt st xfce4-terminal
# alacritty tmux screen unless named), under an Xvfb of its own (foot under
# weston's X11 back end), with a speech-dispatcher of its own that writes
# down what it is asked to say: starts build/zomo 1 in it, presses each way
# with xdotool, and prints whether the words came, and whether the game
# heard something else instead (its blank for a key that names nothing).
# Needs Xvfb, xdotool and speech-dispatcher; the terminals it finds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
program=${ZOMO_PROGRAM:-$root/build/zomo}
terminals=("$@")
[ ${#terminals[@]} -gt 0 ] || terminals=(xterm kitty foot mlterm urxvt st xfce4-terminal alacritty tmux tmux-extended screen)
work=$(mktemp -d /tmp/zomo-keys-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# speech-dispatcher writing down every message, one line each.
mkdir -p "$work/speechd/modules"
cat >"$work/speechd/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
SocketPath "$work/speechd/s.sock"
LogLevel 3
LogDir "$work/speechd"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "record" "sd_generic" "record.conf"
DefaultModule "record"
EOF
cat >"$work/speechd/modules/record.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $work/said.txt"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
GenericMaxChunkLength 100000
GenericDelimiters "|"
EOF
speech-dispatcher -C "$work/speechd" -t 0 -s -S "$work/speechd/s.sock" -P "$work/speechd/pid" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/speechd/s.sock" ] && break; sleep 0.1; done

Xvfb :83 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:83
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

game="env LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy ZOMO_LANG=en SPEECHD_ADDRESS=unix_socket:$work/speechd/s.sock $program 1"
said() { cat "$work/said.txt" 2>/dev/null || true; }
# Presses the keys (xdotool's names) and tells what was said for them.
try() {
  local before after
  before=$(said | wc -l)
  for key in "$@"; do xdotool key --clearmodifiers "$key" 2>/dev/null; sleep 0.3; done
  sleep 1.2
  after=$(said | tail -n +$((before + 1)))
  case "$after" in
    *"row "*|*"course 1,"*|*"picked"*|*"edge"*) echo "words" ;;
    "") echo "nothing" ;;
    *) echo "other: $(echo "$after" | head -1 | cut -c1-40)" ;;
  esac
}

# Starts build/zomo in a terminal and focuses its window.
start() {
  local terminal=$1
  rm -f "$work/said.txt"
  tpids=()
  case "$terminal" in
    xterm) xterm -geometry 80x25+0+0 -title zomo -e $game & ;;
    kitty) kitty --title zomo -o initial_window_width=80c -o initial_window_height=25c sh -c "$game" 2>/dev/null & ;;
    foot)
      mkdir -p "$work/run" && chmod 700 "$work/run"
      XDG_RUNTIME_DIR=$work/run weston --backend=x11-backend.so --width=1100 --height=700 --socket=wl-zomo >"$work/weston.log" 2>&1 &
      tpids+=($!)
      sleep 3
      XDG_RUNTIME_DIR=$work/run WAYLAND_DISPLAY=wl-zomo foot --title zomo sh -c "$game" 2>/dev/null & ;;
    mlterm) mlterm --geometry 80x25+0+0 --title zomo -e sh -c "$game" & ;;
    urxvt) urxvt -geometry 80x25+0+0 -title zomo -e sh -c "$game" & ;;
    st) st -g 80x25+0+0 -t zomo -e sh -c "$game" 2>/dev/null & ;;
    xfce4-terminal) xfce4-terminal --disable-server --geometry 80x25+0+0 --title zomo -x sh -c "$game" 2>/dev/null & ;;
    alacritty) alacritty --title zomo -e sh -c "$game" 2>/dev/null & ;;
    tmux) xterm -geometry 80x26+0+0 -title zomo -e tmux -L zomo-keys -f /dev/null new-session "$game" & ;;
    tmux-extended) xterm -geometry 80x26+0+0 -title zomo -e tmux -L zomo-keys -f /dev/null set -s extended-keys on \; new-session "$game" & ;;
    screen) xterm -geometry 80x26+0+0 -title zomo -e screen -S zomo-keys sh -c "$game" & ;;
  esac
  tpids+=($!)
  pids+=("${tpids[@]}")
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'zomo' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 3
  [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null || true
}

stop() {
  xdotool key Escape 2>/dev/null; sleep 1.5; xdotool key Return 2>/dev/null; sleep 1
  for pid in "${tpids[@]}"; do kill "$pid" 2>/dev/null || true; done
  tmux -L zomo-keys kill-server 2>/dev/null || true
  screen -S zomo-keys -X quit >/dev/null 2>&1 || true
  sleep 1
}

for terminal in "${terminals[@]}"; do
  command -v "${terminal%-extended}" >/dev/null || { printf '%-16s not installed\n' "$terminal"; continue; }
  start "$terminal"
  printf '%-16s Shift+F12 B: %-10s Ctrl+F12 G: %-10s Alt+F12 B: %-10s' "$terminal" \
    "$(try shift+F12 b)" "$(try ctrl+F12 g)" "$(try alt+F12 b)"
  stop
  # Each letter with Ctrl+Shift, in a terminal of its own (a terminal that
  # keeps a letter for itself may open something that takes the keys after).
  arrived=""
  for letter in b p g e s d x h; do
    start "$terminal"
    [ "$(try ctrl+shift+$letter)" = words ] && arrived+=$letter || arrived+=-
    stop
  done
  printf ' Ctrl+Shift+ BPGESDXH: %s\n' "$arrived"
done
