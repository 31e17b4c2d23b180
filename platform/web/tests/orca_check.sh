#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A check by hand, not part of the suite: does GNOME's Orca screen reader
# say the words the web page writes into its live region?
#
#   platform/web/tests/orca_check.sh [build-web] [keep-folder]
#
#   ZOMO_ORCA_VOICE=ja platform/web/tests/orca_check.sh    # Orca's voice Japanese
#
# Starts, each its own and stopped at the end: Xvfb, a D-Bus session with
# the accessibility bus, speech-dispatcher (espeak-ng, no sound card),
# Orca, a web server for build-web/ and a windowed Chromium with its
# accessibility tree on.  Clicks the screen, chooses course 1, picks pieces
# and slides one (the game says a word for each), then prints in time order
# the live region's new texts and what Orca sent to speech, how many words
# Orca spoke, and for each word espeak-ng's phonemes and how long the sound
# it made for it was.  Orca's debug log, speech-dispatcher's log and a
# screenshot are kept in keep-folder (a new temporary folder if none is
# given).  Takes about 40 s.  Needs: orca at-spi2-core dbus-x11
# speech-dispatcher espeak-ng xvfb xdotool imagemagick chromium (from
# Debian; not in the suite's package lists, since CI does not run this).
set -euo pipefail
self=$(realpath "$0")
web=$(realpath "${1:-$(dirname "$self")/../../../build-web}")
keep=${2:-$(mktemp -d /tmp/zomo-orca-XXXXXX)}
mkdir -p "$keep"
keep=$(realpath "$keep")
[ -f "$web/index.html" ] || { echo "no $web/index.html: run tools/build-web.sh" >&2; exit 2; }
for tool in orca Xvfb xdotool chromium dbus-run-session speech-dispatcher import; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

if [ "${ZOMO_ORCA_INNER:-}" != 1 ]; then
  # Orca runs once per user, and its --replace would end every Orca of
  # this user: refuse instead.
  if pgrep -u "$(id -u)" -x orca >/dev/null; then echo "an Orca runs already; stop it first" >&2; exit 2; fi
  # A display of its own, then everything else inside a D-Bus session of
  # its own, so that nothing reaches the desktop of whoever runs this.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$keep/display" >"$keep/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$keep/display" ] && break; sleep 0.1; done
  DISPLAY=:$(cat "$keep/display") ZOMO_ORCA_INNER=1 timeout 180 dbus-run-session -- "$self" "$web" "$keep"
  exit $?
fi

# A home of its own: Orca's and speech-dispatcher's settings, Chromium's profile.
export HOME=$keep/home XDG_CONFIG_HOME=$keep/home/.config XDG_RUNTIME_DIR=$keep/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
pids=()
stop() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap stop EXIT

# speech-dispatcher logs every text it is given and the sound it gets back
# from espeak-ng; there is no sound card to play it on.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 5
LogDir "$keep"
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
speech-dispatcher --run-single --timeout 0 --log-level 5 --log-dir "$keep" >"$keep/speechd.out" 2>&1 &
pids+=($!)

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$keep/at-spi.log" 2>&1 &
pids+=($!)
sleep 1

# Orca's voice: its default (the language of the locale, English here),
# or with ZOMO_ORCA_VOICE=ja the voice a Japanese user would choose,
# espeak-ng's Japanese one (Orca 43 speaks a page's words in its own voice
# whatever the page's language).
mkdir -p "$HOME/.local/share/orca"
if [ "${ZOMO_ORCA_VOICE:-}" = ja ]; then
  voice='{"established": true, "family": {"name": "Japanese", "lang": "ja", "dialect": "", "variant": null}}'
  cat >"$HOME/.local/share/orca/user-settings.conf" <<EOF
{"general": {}, "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"],
   "voices": {"default": $voice, "system": $voice, "hyperlink": {"established": false},
              "uppercase": {"average-pitch": 7.0}}}}}
EOF
fi
orca --debug-file="$keep/orca-debug.out" >"$keep/orca.out" 2>&1 &
orca=$!
pids+=($orca)
sleep 4

/usr/bin/python3 -m http.server -d "$web" 0 --bind 127.0.0.1 >"$keep/http.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 50); do
  port=$(grep -o 'port [0-9]*' "$keep/http.log" | head -1 | cut -d' ' -f2 || true)
  [ -n "$port" ] && break
  sleep 0.1
done

# No offer to translate the page (its language is Japanese).
mkdir -p "$HOME/chromium/Default"
echo '{"translate":{"enabled":false}}' >"$HOME/chromium/Default/Preferences"
chromium --no-sandbox --user-data-dir="$HOME/chromium" --no-first-run --no-default-browser-check \
  --force-renderer-accessibility --disable-gpu --mute-audio --disable-features=Translate --window-position=0,0 --window-size=1000,800 \
  "http://127.0.0.1:$port/index.html" >"$keep/chromium.log" 2>&1 &
pids+=($!)
sleep 8

window=$(xdotool search --sync --onlyvisible --class chromium | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
# The screen sits at the top of the page, under the title.
xdotool mousemove --window "$window" 500 300 click 1
sleep 1
# Orca's browse mode takes single keys (1 goes to the next heading): Orca+A
# (Insert+A) turns on focus mode, which hands them to the page.  xdotool
# turns Num Lock on around each pad key, so Orca leaves the pad to the
# page too (with Num Lock off Orca's desktop layout takes the pad for its
# flat review).  Course 1; then pieces picked by the pad (one twice
# running: the same word twice), a slide there and back (ｲﾄﾞｰ twice), the
# move count, a key that is no piece (the game's blank word).
keys=(${ZOMO_ORCA_KEYS:-Insert+a 1 Return KP_1 KP_1 KP_2 Down Up space KP_3 q})
for k in "${keys[@]}"; do
  xdotool key --window "$window" "$k"
  sleep 2
done
sleep 2
import -window root "$keep/screen.png"
# Orca writes its debug log out as it ends.
kill -TERM "$orca"
for _ in $(seq 100); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
{ kill -KILL "$orca" && wait "$orca"; } 2>/dev/null || true

echo "Keys pressed: ${keys[*]}"
/usr/bin/python3 - "$keep" <<'REPORT'
import re, subprocess, sys, unicodedata
keep = sys.argv[1]
debug = open(keep + '/orca-debug.out', encoding='utf-8', errors='replace').read().splitlines()
speechd = open(keep + '/speech-dispatcher.log', encoding='utf-8', errors='replace').read()
inserted = re.compile(r"^(\S+) - EVENT MANAGER: object:text-changed:insert for \[status bar .*\(\d+, \d+, (.*)\)$")
spoken = re.compile(r"^(\S+) - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*[{\[]")
events = []
for line in debug:
    m = inserted.match(line)
    if m: events.append(('region', m.group(1), m.group(2)))
    m = spoken.match(line)
    if m: events.append(('orca', m.group(1), m.group(2)))
print("In time order: the live region's new text (as Chromium told Orca), and what Orca sent to speech:")
words = said = 0
pending = None
for kind, time, text in events:
    if kind == 'region':
        print('  %s  region  %r' % (time, text))
        words += 1
        pending = text.strip()
    else:
        print('  %s  Orca    %r' % (time, text))
        if pending and text.strip() == pending:
            said += 1
            pending = None
print('Words written into the region: %d; of them spoken by Orca: %d' % (words, said))
languages = re.findall(r'language=([A-Za-z-]+)', speechd)
language = languages[-1] if languages else 'en'
print("speech-dispatcher's language: %s.  espeak-ng's phonemes for each word, as speech-dispatcher" % language)
print('hands it on (half-width kana made full-width):')
# The sound espeak-ng made for each text, in 16-bit samples at the rate it gives.
rate = int((re.findall(r'sample_rate=(\d+)', speechd) or ['22050'])[0])
sound = {}
current = None
for line in speechd.splitlines():
    m = re.search(r'Command sent to output module: \|(<speak>.*</speak>)\|', line)
    if m:
        current = re.sub(r'<[^>]*>', '', m.group(1))
        sound.setdefault(current, []).append(0)
    m = re.search(r'Got audio: (\d+) bytes', line)
    if m and current is not None:
        sound[current][-1] += int(m.group(1))
for word in sorted({t.strip() for k, _, t in events if k == 'region'}):
    text = unicodedata.normalize('NFKC', word)
    phonemes = subprocess.run(['espeak-ng', '-q', '-x', '-v', language, text], capture_output=True, text=True).stdout
    seconds = ', '.join('%.2f' % (n / 2 / rate) for n in sound.get(text, []))
    print('  %s -> %s: %s  (sound made: %s s)' % (word, text, ' '.join(phonemes.split()), seconds or 'none'))
REPORT
echo "Orca's and speech-dispatcher's logs and a screenshot are in $keep"
