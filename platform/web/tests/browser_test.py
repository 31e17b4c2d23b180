#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The web page in headless Chromium, driven over the DevTools protocol.

  platform/web/tests/browser_test.py [build-web] [build/zomo-solve] [zomo-beeper-samples]

Serves the repository on 127.0.0.1, opens build-web/index.html, and checks:
the canvas after start-up equals the rasteriser's reference picture of the
start-up screen dot for dot; course 1 is won with the solver's keys typed as
real key events, and the game then ends (the page says so); a held CTRL
clicks and throws away the keys typed meanwhile; SHIFT+SPACE shows the
time; in a page of its own, the beeper: the first key starts the audio,
and the quit dialog's sweep, as the game stamped it, comes out of the
page's audio graph (its worklet in an OfflineAudioContext) exactly as the
native renderer (build/platform/pc98/tests/zomo-beeper-samples) renders it;
on an emulated phone the buttons show under the screen and course 1
is won by taps and swipes; on a desktop page course 1 is won by mouse drags; then the page's answers to faults and to the
keyboards people have (page_checks.py: failed loads, a broken beeper, ESC,
CTRL or SHIFT as the first key, a throwing voice, leaving and full screen,
US, JIS and AZERTY keys, the address as the command line, the guide, a 400 px window); the page as an app (offline_checks.py:
served compressed from a subfolder, its service worker's cache, a new version's
cache in place of the old, play with no server and no network); nothing was
logged as an error.  Each step has a
time limit, so the test always ends.  ZOMO_WEB_SHOTS=folder keeps pictures
of the phone's page there.
"""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
WEB = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build-web'))
SOLVER = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'build', 'zomo-solve'))
BEEPER_SAMPLES = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(
    ROOT, 'build', 'platform', 'pc98', 'tests', 'zomo-beeper-samples'))
REFERENCE = os.path.join(ROOT, 'platform', 'raster', 'tests', 'reference', 'start-up.png')
LIMIT = 60  # seconds for any one step


class Quiet(http.server.SimpleHTTPRequestHandler):
    """The repository's files, and under /fault/FILE=KIND/ the same with one
    file broken: missing (404), damaged (its first half only) or sent as
    text/plain with nosniff (a browser refuses to run it as a script).
    `pages` maps further paths to (content type, bytes)."""
    pages = {}

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path in self.pages:
            kind, body = self.pages[self.path]
            return self.reply(200, kind, body)
        m = re.match(r'/fault/([^=/]+)=(\w+)(/.*)$', self.path)
        if not m:
            return super().do_GET()
        broken, fault, self.path = m.groups()
        if os.path.basename(self.path.split('?')[0]) != broken:
            return super().do_GET()
        if fault == 'missing':
            return self.send_error(404)
        body = open(self.translate_path(self.path), 'rb').read()
        if fault == 'damaged':
            return self.reply(200, self.guess_type(self.path), body[:len(body) // 2])
        assert fault == 'type', fault
        return self.reply(200, 'text/plain', body, {'X-Content-Type-Options': 'nosniff'})

    def reply(self, status, kind, body, headers=()):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(body)))
        for k, v in dict(headers).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    """Quiet too about a transfer the browser cut short (a tab closed while
    the page's service worker fetched its files)."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def serve(directory):
    handler = functools.partial(Quiet, directory=directory)
    Quiet.extensions_map = dict(Quiet.extensions_map, **{'.wasm': 'application/wasm'})
    server = Server(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """Chromium with the DevTools protocol on fds 3 (to it) and 4 (from it)."""

    def __init__(self, flags=('--mute-audio',), env=None):
        self.profile = tempfile.mkdtemp(prefix='zomo-web-')
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        args = ['chromium', '--headless', '--remote-debugging-pipe', '--user-data-dir=' + self.profile,
                '--no-first-run', '--no-default-browser-check', '--disable-gpu', *flags, 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')

        def fds():
            os.dup2(to_r, 3)
            os.dup2(from_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        os.close(to_r)
        os.close(from_w)
        self.out = os.fdopen(to_w, 'wb', buffering=0)
        self.inp = os.fdopen(from_r, 'rb', buffering=0)
        self.buffer = b''
        self.next_id = 0
        self.session = None
        self.target = None
        self.hidden_tabs = 0  # times a touch found its tab hidden
        self.events = []
        self.lock = threading.Lock()
        self.replies = {}
        self.cond = threading.Condition(self.lock)
        threading.Thread(target=self.reader, daemon=True).start()

    def reader(self):
        while True:
            chunk = self.inp.read(65536)
            if not chunk:
                with self.cond:
                    self.replies['closed'] = True
                    self.cond.notify_all()
                return
            self.buffer += chunk
            while b'\0' in self.buffer:
                message, self.buffer = self.buffer.split(b'\0', 1)
                m = json.loads(message)
                with self.cond:
                    if 'id' in m:
                        self.replies[m['id']] = m
                    else:
                        self.events.append(m)
                    self.cond.notify_all()

    def send(self, method, params=None, session=True):
        return self.reply(self.post(method, params, session), method)

    def post(self, method, params=None, session=True):
        """Sends a command; its number, for reply()."""
        self.next_id += 1
        number = self.next_id
        m = {'id': number, 'method': method, 'params': params or {}}
        if session and self.session:
            m['sessionId'] = self.session
        self.out.write(json.dumps(m).encode() + b'\0')
        return number

    def reply(self, number, method, limit=LIMIT, timeout=True):
        """The answer to command `number`; None after `limit` seconds
        without one if not `timeout`."""
        deadline = time.monotonic() + limit
        with self.cond:
            while number not in self.replies:
                if 'closed' in self.replies:
                    raise AssertionError('chromium closed its pipe')
                left = deadline - time.monotonic()
                if left <= 0:
                    if not timeout:
                        return None
                    raise AssertionError('no reply to ' + method)
                self.cond.wait(left)
            reply = self.replies.pop(number)
        if 'error' in reply:
            raise AssertionError(method + ': ' + json.dumps(reply['error']))
        return reply['result']

    def evaluate(self, expression):
        r = self.send('Runtime.evaluate', {'expression': expression, 'awaitPromise': True, 'returnByValue': True})
        if 'exceptionDetails' in r:
            raise AssertionError(expression + ': ' + json.dumps(r['exceptionDetails']))
        return r['result'].get('value')

    def wait_for(self, expression, what):
        deadline = time.monotonic() + LIMIT
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.02)
        raise AssertionError('timed out waiting for ' + what)

    def errors(self):
        found = []
        with self.lock:
            for e in self.events:
                p = e.get('params', {})
                if e.get('method') == 'Runtime.exceptionThrown':
                    found.append(json.dumps(p.get('exceptionDetails', {}))[:400])
                elif e.get('method') == 'Runtime.consoleAPICalled' and p.get('type') in ('error', 'assert'):
                    found.append(json.dumps(p.get('args', []))[:400])
                elif e.get('method') == 'Log.entryAdded' and p.get('entry', {}).get('level') == 'error':
                    found.append(p['entry'].get('text', '')[:400])
        return found

    def close(self):
        try:
            self.send('Browser.close', session=False)
        except AssertionError:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


# The keys the solver names, as KeyboardEvent code, key and Windows key code.
def key_of(name):
    pad = {'-': ('NumpadSubtract', '-', 109), '/': ('NumpadDivide', '/', 111), '*': ('NumpadMultiply', '*', 106),
           '+': ('NumpadAdd', '+', 107), '=': ('NumpadEqual', '=', 187), ',': ('NumpadComma', ',', 194),
           '.': ('NumpadDecimal', '.', 110), 'HOME': ('Home', 'Home', 36), 'HELP': ('End', 'End', 35),
           'RETURN': ('NumpadEnter', 'Enter', 13), '↑': ('ArrowUp', 'ArrowUp', 38),
           '↓': ('ArrowDown', 'ArrowDown', 40), '←': ('ArrowLeft', 'ArrowLeft', 37),
           '→': ('ArrowRight', 'ArrowRight', 39)}
    if len(name) == 1 and name.isdigit():
        return ('Numpad' + name, name, 96 + int(name))
    return pad[name]


def press(browser, code, key, vk, modifiers=0):
    text = key if len(key) == 1 else ('\r' if key == 'Enter' else '')
    down = {'type': 'keyDown' if text else 'rawKeyDown', 'code': code, 'key': key,
            'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk, 'modifiers': modifiers}
    if text:
        down['text'] = text
        down['unmodifiedText'] = text
    if code.startswith('Numpad'):
        down['location'] = 3
    browser.send('Input.dispatchKeyEvent', down)
    up = dict(down, type='keyUp')
    up.pop('text', None)
    up.pop('unmodifiedText', None)
    browser.send('Input.dispatchKeyEvent', up)


# Modifier keys as DevTools sends them: code, key, Windows key code and the
# modifier bit they set (2 Ctrl, 8 Shift).
CTRL = ('ControlLeft', 'Control', 17, 2)
SHIFT = ('ShiftLeft', 'Shift', 16, 8)


def hold(browser, modifier, down):
    code, key, vk, bit = modifier
    browser.send('Input.dispatchKeyEvent', {'type': 'rawKeyDown' if down else 'keyUp', 'code': code, 'key': key,
                                            'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk,
                                            'location': 1, 'modifiers': bit if down else 0})


IDLE = 'Module.zomoAwaitsKey()'
# Clicks of the beeper (6000 Hz, counter 2457600 / 6000) counted from here on.
COUNT_CLICKS = """(() => {
    window.zomoClicks = 0;
    const log = Module.zomoTone;
    Module.zomoTone = (sample, sounding, counter) => {
        if (sounding && counter === 409) ++window.zomoClicks;
        log(sample, sounding, counter);
    };
})()"""


def open_tab(browser, before=()):
    """A new tab, attached, in place of the last one.  before: DevTools calls
    made first (emulation)."""
    if browser.target:
        # Gone before the next one opens (a page in play asks first, which
        # delays its closing), so that the closing never brings another tab
        # to the front over the new one.
        browser.send('Target.closeTarget', {'targetId': browser.target}, session=False)
        deadline = time.monotonic() + LIMIT
        while any(t['targetId'] == browser.target
                  for t in browser.send('Target.getTargets', session=False)['targetInfos']):
            if time.monotonic() > deadline:
                raise AssertionError('the last tab did not close')
            time.sleep(0.02)
    target = browser.send('Target.createTarget', {'url': 'about:blank'}, session=False)['targetId']
    browser.target = target
    browser.session = browser.send('Target.attachToTarget', {'targetId': target, 'flatten': True},
                                   session=False)['sessionId']
    for domain in ('Runtime', 'Log', 'Page'):
        browser.send(domain + '.enable')
    for method, params in before:
        browser.send(method, params)
    # The tab in front, so that it draws: a hidden one takes no touch.
    browser.send('Page.bringToFront')
    browser.wait_for('document.visibilityState === "visible"', 'the new tab to be shown')
    return target


def open_page(browser, page, before=(), words='ja'):
    """A new tab with the voice hook; the page loaded and waiting for its
    first key.  words: the language the game's words are to be in, unless
    one was chosen before (None: as the browser's languages say)."""
    target = open_tab(browser, before)
    # A hook that records what the page hands the browser's voice.
    browser.send('Page.addScriptToEvaluateOnNewDocument', {'source': """
        window.zomoSpoken = [];
        if (window.speechSynthesis) {
            speechSynthesis.speak = function (u) { window.zomoSpoken.push(u.text); };
        }""" + ("""
        if (!localStorage.getItem('zomo.lang')) localStorage.setItem('zomo.lang', '%s');""" % words
                if words else "")})
    browser.send('Page.navigate', {'url': page})
    browser.wait_for('typeof Module === "object" && !!Module.zomoAwaitsKey && Module.zomoAwaitsKey()',
                     'the start-up screen')
    return target


# The quit dialog's sweep: 501 steps of 2 ms (96 samples) from 500 to 1500 Hz,
# then the silence (2000 Hz's counter, off).
SWEEP_SAMPLES = 501 * 96

# The page's worklet rendering changes in an OfflineAudioContext, as floats
# scaled to 16-bit sample units.
OFFLINE_RENDER = '''(async (changes, length) => {
    const context = new OfflineAudioContext(1, length, 48000);
    await context.audioWorklet.addModule('beeper_worklet.js');
    const wasm = await (await fetch('beeper.wasm')).arrayBuffer();
    const node = new AudioWorkletNode(context, 'zomo-beeper', {
        numberOfInputs: 0, outputChannelCount: [1],
        processorOptions: {wasm: wasm, recording: changes}});
    node.connect(context.destination);
    const buffer = await context.startRendering();
    return Array.from(buffer.getChannelData(0), x => x * 32768);
})(%s, %d)'''


def sweep_faults(changes):
    """What is wrong with the changes the game made for the sweep."""
    triples = [changes[i:i + 3] for i in range(0, len(changes), 3)]
    if len(triples) != 503:
        return ['the sweep made %d changes, not 503' % len(triples)]
    first = triples[0][0]
    want = [[first + 96 * i, 1, 2457600 // (500 + 2 * i)] for i in range(501)]
    want += [[first + SWEEP_SAMPLES, 1, 2457600 // 2000], [first + SWEEP_SAMPLES, 0, 2457600 // 2000]]
    wrong = [t for t, w in zip(triples, want) if t != w]
    return ['the sweep\'s changes are not 501 steps of 96 samples: %r' % wrong[:3]] if wrong else []


def beeper_checks(browser, page):
    """The first key starts the audio, and the quit dialog's sweep comes out
    of the page's audio graph as the native renderer renders it."""
    failures = []
    open_page(browser, page)
    if browser.evaluate('Module.zomoAudioContext() !== null'):
        failures.append('the audio context was made before a key')
    # The audio sleeps after half a second of silence here, not a minute.
    browser.evaluate('Module.zomoBeeperQuietSeconds = 0.5')
    press(browser, 'Digit1', '1', 49)
    browser.wait_for('!!Module.zomoAudioContext() && Module.zomoAudioContext().state === "running"',
                     'the audio context to run after a key')
    press(browser, 'Enter', 'Enter', 13)
    browser.wait_for('Module.zomoAwaitsKey()', 'course 1')
    browser.evaluate('Module.zomoToneLog = []')
    press(browser, 'Escape', 'Escape', 27)
    browser.wait_for('Module.zomoAwaitsKey() && Module.zomoToneLog.length >= 503 * 3', 'the quit dialog')
    changes = browser.evaluate('Module.zomoToneLog')
    faults = sweep_faults(changes)
    if faults:
        return failures + faults
    # The live graph played the sweep: the worklet says so when it renders a
    # tune's first sample.
    browser.wait_for('Module.zomoBeeperStarts.some(s => s.start === %d)' % changes[0], 'the sweep in the worklet')

    # The same changes through the page's worklet, rendered offline, against
    # the native renderer's samples from the sweep's first sample on.
    tail = 4800
    rendered = browser.evaluate(OFFLINE_RENDER % (json.dumps(changes), 4800 + SWEEP_SAMPLES + tail))
    start = next((i for i, x in enumerate(rendered) if x != 0), None)
    if start is None:
        return failures + ['the worklet rendered the sweep as silence']
    got = rendered[start:start + SWEEP_SAMPLES + tail]
    lines = ''.join('%d %d %d\n' % tuple(changes[i:i + 3]) for i in range(0, len(changes), 3))
    raw = subprocess.run([BEEPER_SAMPLES, str(changes[0]), str(SWEEP_SAMPLES + tail)], input=lines.encode(),
                         check=True, capture_output=True, timeout=LIMIT).stdout
    want = [int.from_bytes(raw[i:i + 2], 'little', signed=True) for i in range(0, len(raw), 2)]
    if not want[0] or not any(want[SWEEP_SAMPLES - 96:SWEEP_SAMPLES]) or any(want[SWEEP_SAMPLES:]):
        failures.append('the native renderer does not sound the sweep for exactly %d samples' % SWEEP_SAMPLES)
    if got != want:
        differing = [i for i, (g, w) in enumerate(zip(got, want)) if g != w]
        failures.append('the worklet\'s sweep differs from the native one: %d of %d samples, %d differing, '
                        'first at %s: %s, not %s' % (len(got), len(want), len(differing), differing[:1],
                                                     [got[i] for i in differing[:3]],
                                                     [want[i] for i in differing[:3]]))

    # The silence lets the audio sleep; the next key wakes it and its tune
    # (SPACE answers the quit dialog: play goes on, with one note) sounds.
    browser.wait_for('Module.zomoAudioContext().state === "suspended"', 'the audio to sleep in the silence')
    tunes = browser.evaluate('Module.zomoBeeperStarts.length')
    press(browser, 'Space', ' ', 32)
    browser.wait_for('Module.zomoAudioContext().state === "running" && Module.zomoBeeperStarts.length > %d' % tunes,
                     'the tune after the sleep')
    failures += ['logged: ' + e for e in browser.errors()]
    with browser.lock:
        browser.events.clear()
    return failures


def row_text(browser, row):
    return browser.evaluate('UTF8ToString(Module._zomo_row_text(%d))' % row)


def keyboard_course_won(browser, base, page, keys, moves, failures):
    """The start-up picture, then course 1 won with the solver's keys typed
    as real key events; the game's words in order."""
    open_page(browser, page)
    # The start-up screen against the reference picture, dot for dot.
    differing = browser.evaluate("""(async () => {
        const image = new Image();
        image.src = %s;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = 640; c.height = 400;
        const x = c.getContext('2d');
        x.drawImage(image, 0, 0);
        const want = x.getImageData(0, 0, 640, 400).data;
        const got = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 400).data;
        let n = 0;
        for (let i = 0; i < want.length; ++i) if (want[i] !== got[i]) ++n;
        return n;
    })()""" % json.dumps(base + os.path.relpath(REFERENCE, ROOT)))
    if differing != 0:
        failures.append('the start-up screen differs from the reference in %d bytes' % differing)
    if browser.evaluate('document.getElementById("touchKeys").offsetHeight') != 0:
        failures.append('the touch buttons show on a desktop')

    # The live region's text as each word is written into it.
    browser.evaluate("""(() => {
        window.zomoRegion = [];
        const say = Module.zomoSay;
        Module.zomoSay = function (text) {
            say.apply(this, arguments);
            window.zomoRegion.push(document.getElementById('words').textContent);
        };
    })()""")

    # Course 1 chosen, then won at the game's pace: each arrow's slide
    # played out before the next keys.
    press(browser, 'Digit1', '1', 49)
    press(browser, 'Enter', 'Enter', 13)
    browser.wait_for(IDLE, 'course 1')
    arrows = 0
    for name in keys:
        press(browser, *key_of(name))
        if name in '↑↓←→':
            arrows += 1
            browser.wait_for(IDLE, 'the slide of move %d' % arrows)
    if arrows != moves:
        failures.append('the solver gave %d moves but %d arrows' % (moves, arrows))
    # The won course asks for another try; SPACE declines and the game ends.
    press(browser, 'Space', ' ', 32)
    browser.wait_for('!document.getElementById("ended").hidden', 'the end of the game')
    code = browser.evaluate('Module.zomoExitCode')
    if code != 1:
        failures.append('the game ended with %r, not 1 (a won course declined)' % code)
    # The words said while playing, in order, reached the live region and
    # not the voice, which stays silent while the live region is on.  Each
    # word changed the region's text, a word said twice running too (ｲﾄﾞｰ
    # after two slides), since a screen reader says only changes: the
    # repeat carries a no-break space after it.
    said = browser.evaluate('Module.zomoSaid')
    spoken = browser.evaluate('window.zomoSpoken')
    texts = browser.evaluate('window.zomoRegion')
    region = browser.evaluate('document.getElementById("words").textContent')
    for word in ('ﾌﾟﾚｲ', 'ｺｿﾞｰ', 'ｲﾄﾞｰ'):
        if word not in said:
            failures.append('%s was not said (said: %r)' % (word, said[:12]))
    if spoken:
        failures.append('the voice was given %r beside the live region' % spoken[:12])
    if [t.removesuffix('\u00a0') for t in texts] != said:
        failures.append('the live region was given %r, the words were %r' % (texts[:12], said[:12]))
    if not any(a == b for a, b in zip(said, said[1:])):
        failures.append('no word was said twice running (said: %r)' % said[:12])
    unchanged = [i for i in range(1, len(texts)) if texts[i] == texts[i - 1]]
    if unchanged:
        failures.append('word %d (%r) left the live region as it was' % (unchanged[0], said[unchanged[0]]))
    if not said or region.removesuffix('\u00a0') != said[-1]:
        failures.append('the live region holds %r, not the last word' % region)


def held_ctrl_and_time(browser, page, failures):
    """A held CTRL clicks and throws away the keys typed meanwhile, and stops
    clicking when let go; SHIFT+SPACE shows the time on the last row."""
    open_page(browser, page)
    press(browser, 'Digit1', '1', 49)
    press(browser, 'Enter', 'Enter', 13)
    browser.wait_for(IDLE, 'course 1')
    browser.evaluate(COUNT_CLICKS)
    said = len(browser.evaluate('Module.zomoSaid'))
    hold(browser, CTRL, True)
    browser.wait_for('window.zomoClicks >= 5', 'clicks while CTRL is held')
    # Numpad 7 (cell 5, the father) typed with CTRL down: thrown away.
    press(browser, 'Numpad7', '7', 103, modifiers=2)
    browser.wait_for('Module.zomoKeysQueued() === 0', 'the key typed under CTRL to be taken')
    browser.evaluate('window.zomoMark = window.zomoClicks')
    browser.wait_for('window.zomoClicks >= window.zomoMark + 3', 'clicks after the key typed under CTRL')
    hold(browser, CTRL, False)
    browser.wait_for(IDLE, 'the game to wait for a key once CTRL is let go')
    clicks = browser.evaluate('window.zomoClicks')
    time.sleep(0.3)
    if browser.evaluate('window.zomoClicks') != clicks:
        failures.append('the clicking went on after CTRL was let go')
    # Numpad / (cell 4, the mother) after CTRL: picked.
    press(browser, 'NumpadDivide', '/', 111)
    browser.wait_for(IDLE, 'the pick of cell 4')
    words = browser.evaluate('Module.zomoSaid')[said:]
    if words != ['ﾊﾊ']:
        failures.append('around a held CTRL the game said %r, not only the mother picked after it' % words)
    if 'ＥＲＲＯＲ' in row_text(browser, 25):
        failures.append('a held CTRL brought the alarm')

    # SHIFT held, SPACE, and SHIFT let go once the game has taken SPACE.
    said = len(browser.evaluate('Module.zomoSaid'))
    hold(browser, SHIFT, True)
    press(browser, 'Space', ' ', 32, modifiers=8)
    browser.wait_for('Module.zomoKeysQueued() === 0 && ' + IDLE, 'SHIFT+SPACE taken')
    hold(browser, SHIFT, False)
    row = row_text(browser, 25)
    if not re.fullmatch(r'\s*[０-９]+分[０-９]+秒経過\s*', row):
        failures.append('after SHIFT+SPACE the last row reads %r, not the time' % row)
    if len(browser.evaluate('Module.zomoSaid')) != said:
        failures.append('SHIFT+SPACE spoke the move count')
    # SPACE alone speaks the move count instead; the page's voice chosen (in
    # place of the live region) is given the count as it is read.
    browser.evaluate('document.getElementById("voice").click()')
    press(browser, 'Space', ' ', 32)
    browser.wait_for(IDLE, 'SPACE taken')
    words = browser.evaluate('Module.zomoSaid')[said:]
    if words != ['0ｶｲ']:
        failures.append('SPACE alone said %r, not the move count' % words)
    voice = browser.evaluate('window.zomoSpoken')[-1:]
    if voice != ['ゼロカイ']:
        failures.append('the voice was given %r for 0ｶｲ, not its reading ゼロカイ' % voice)
    browser.evaluate('localStorage.removeItem("zomo.voice"); localStorage.removeItem("zomo.words")')


# A phone: 390 x 844 CSS pixels at 3 device pixels each, touch only.
PHONE = (('Emulation.setDeviceMetricsOverride', {'width': 390, 'height': 844, 'deviceScaleFactor': 3,
                                                 'mobile': True}),
         ('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 1}))


def touch(browser, kind, x=None, y=None):
    """A touch event through the browser's input.  Chromium answers one only
    after the page has drawn a frame with it, which a hidden tab never does:
    a tab found hidden while the answer is late is brought to the front, and
    the event, held until then, goes on."""
    points = [] if kind == 'touchEnd' else [{'x': x, 'y': y}]
    number = browser.post('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})
    if browser.reply(number, 'Input.dispatchTouchEvent', 2, timeout=False) is not None:
        return
    if browser.evaluate('document.visibilityState') != 'visible':
        browser.hidden_tabs += 1
        browser.send('Page.bringToFront')
    browser.reply(number, 'Input.dispatchTouchEvent')


def tap_at(browser, x, y):
    touch(browser, 'touchStart', x, y)
    touch(browser, 'touchEnd')


def tap_button(browser, label):
    box = browser.evaluate("""(() => {
        const b = [...document.querySelectorAll('#touchKeys button')].find(b => b.textContent === %s);
        if (!b) return null;
        const r = b.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    })()""" % json.dumps(label))
    if box is None:
        raise AssertionError('no button ' + label)
    tap_at(browser, *box)


# Where a box cell's middle is on the page, in CSS pixels, and CSS pixels
# per dot: a cell is 8 x 4 text cells of 8 x 16 dots, cell 1's top left at
# column 25, row 4.
def cell_middle(browser, cell):
    left, top, width, height = browser.evaluate(
        '(() => { const r = document.getElementById("screen").getBoundingClientRect();'
        ' return [r.left, r.top, r.width, r.height]; })()')
    x = (24 + 8 * ((cell - 1) % 4)) * 8 + 32
    y = (3 + 4 * ((cell - 1) // 4)) * 16 + 32
    return left + x * width / 640, top + y * height / 400, width / 640


# The anchor of the piece covering each cell at course 1's start.
COURSE_1_ANCHORS = (1, 2, 2, 4,
                    1, 2, 2, 4,
                    9, 10, 11, 12,
                    9, 14, 15, 12,
                    17, 18, 19, 20)

STEPS = {'R': (1, 0), 'L': (-1, 0), 'U': (0, -1), 'D': (0, 1)}


def swipe(browser, cell, direction):
    x, y, scale = cell_middle(browser, cell)
    dx, dy = STEPS[direction]
    touch(browser, 'touchStart', x, y)
    for step in (12, 24, 40):
        touch(browser, 'touchMove', x + dx * step * scale, y + dy * step * scale)
    touch(browser, 'touchEnd')


def touch_course_won(browser, page, solution, shots, failures):
    """On an emulated phone: the buttons show and fit under the screen, do
    what their keys do, and course 1 is won by taps and swipes alone (the
    solver's moves; a piece picked by a tap before its swipe, or by the
    swipe itself, in turn)."""
    open_page(browser, page, PHONE)
    layout = browser.evaluate("""(() => {
        const keys = document.getElementById('touchKeys'), screen = document.getElementById('screen');
        const s = screen.getBoundingClientRect();
        const buttons = [...keys.querySelectorAll('button')].map(b => b.getBoundingClientRect());
        return {shown: !keys.hidden && keys.offsetHeight > 0, canvasWidth: s.width, canvasBottom: s.bottom,
                top: Math.min(...buttons.map(r => r.top)), bottom: Math.max(...buttons.map(r => r.bottom)),
                right: Math.max(...buttons.map(r => r.right)), height: document.documentElement.clientHeight,
                width: document.documentElement.clientWidth,
                pageWidth: document.documentElement.scrollWidth};
    })()""")
    if not layout['shown']:
        failures.append('the touch buttons are not shown on a phone')
    elif (layout['top'] < layout['canvasBottom'] or layout['bottom'] > layout['height']
          or layout['right'] > layout['width']):
        failures.append('the touch buttons are not all under the screen and on the page: %r' % layout)
    if layout['pageWidth'] > layout['width']:
        failures.append('the page is wider than the phone: %r' % layout)
    if layout['canvasWidth'] < 0.9 * layout['width']:
        failures.append('the screen takes %r of the phone\'s %r pixels across' % (layout['canvasWidth'],
                                                                                    layout['width']))
    if shots:
        shot(browser, os.path.join(shots, 'phone-start.png'))
    tap_button(browser, '1')
    tap_button(browser, 'RETURN')
    browser.wait_for(IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'course 1 started by the buttons')
    # SHIFT+SPACE shows the time; ESC asks whether to quit and SPACE goes on.
    last_row = 'UTF8ToString(Module._zomo_row_text(25))'
    tap_button(browser, 'SHIFT+SPACE')
    browser.wait_for('/^\\s*[０-９]+分[０-９]+秒経過/.test(%s) && %s' % (last_row, IDLE),
                     'the time shown by the SHIFT+SPACE button')
    tap_button(browser, 'ESC')
    browser.wait_for('%s.includes("終了してもよろしいですか") && %s' % (last_row, IDLE), 'the quit question')
    tap_button(browser, 'SPACE')
    browser.wait_for('%s.includes("継続") && %s' % (last_row, IDLE), 'the game going on after SPACE')
    # A tap on each cell picks the piece covering it (an empty cell itself):
    # course 1's anchors, cell by cell.
    for cell, anchor in enumerate(COURSE_1_ANCHORS, 1):
        x, y, _ = cell_middle(browser, cell)
        tap_at(browser, x, y)
        browser.wait_for('Module._zomo_picked_anchor() === %d && %s' % (anchor, IDLE),
                         'the tap on cell %d to pick the piece at %d' % (cell, anchor))
    picked, changes, arrows = None, 0, 0
    for word in solution:
        anchor, direction = int(word[:-1]), word[-1]
        if anchor != picked:
            changes += 1
            if changes % 2:
                x, y, _ = cell_middle(browser, anchor)
                tap_at(browser, x, y)
                browser.wait_for('Module._zomo_picked_anchor() === %d && %s' % (anchor, IDLE),
                                 'the tap on cell %d to pick its piece' % anchor)
        swipe(browser, anchor, direction)
        arrows += 1
        # The move counted on the screen, and the game waiting again.
        counted = '移動回数' + ''.join(chr(ord('０') + int(d)) for d in str(arrows))
        browser.wait_for('UTF8ToString(Module._zomo_row_text(3)).includes(%s) && %s' % (json.dumps(counted), IDLE),
                         'the swipe of move %d' % arrows)
        picked = anchor + {'R': 1, 'L': -1, 'U': -4, 'D': 4}[direction]
        if shots and arrows == 10:
            shot(browser, os.path.join(shots, 'phone-playing.png'))
    row = row_text(browser, 25)
    if '再挑戦' not in row or '４６' not in row:
        failures.append('after the swipes the last row reads %r, not the win in 46 moves' % row)
    if shots:
        shot(browser, os.path.join(shots, 'phone-won.png'))
    tap_button(browser, 'SPACE')
    browser.wait_for('!document.getElementById("ended").hidden', 'the end of the game')


def mouse(browser, kind, x, y, held):
    browser.send('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': 'left',
                                              'buttons': 1 if held else 0, 'clickCount': 1})


def mouse_drag(browser, cell, direction):
    x, y, scale = cell_middle(browser, cell)
    dx, dy = STEPS[direction]
    mouse(browser, 'mousePressed', x, y, True)
    for step in (12, 24, 40):
        mouse(browser, 'mouseMoved', x + dx * step * scale, y + dy * step * scale, True)
    mouse(browser, 'mouseReleased', x + dx * 40 * scale, y + dy * 40 * scale, False)


def mouse_course_won(browser, page, solution, failures):
    """On a desktop page: course 1 started by its address, a click on each
    cell picks the piece there, and the course is won by mouse drags alone
    (the solver's moves, each a drag from the piece's cell, which picks it
    first where it is not the picked one)."""
    open_page(browser, page + '?1')
    browser.wait_for(IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'course 1 started by its address')
    for cell, anchor in enumerate(COURSE_1_ANCHORS, 1):
        x, y, _ = cell_middle(browser, cell)
        mouse(browser, 'mousePressed', x, y, True)
        mouse(browser, 'mouseReleased', x, y, False)
        browser.wait_for('Module._zomo_picked_anchor() === %d && %s' % (anchor, IDLE),
                         'the click on cell %d to pick the piece at %d' % (cell, anchor))
    if browser.evaluate('document.activeElement && document.activeElement.id') != 'screen':
        failures.append('a click on the screen did not give it the keyboard')
    for arrows, word in enumerate(solution, 1):
        anchor, direction = int(word[:-1]), word[-1]
        mouse_drag(browser, anchor, direction)
        counted = '移動回数' + ''.join(chr(ord('０') + int(d)) for d in str(arrows))
        browser.wait_for('UTF8ToString(Module._zomo_row_text(3)).includes(%s) && %s' % (json.dumps(counted), IDLE),
                         'the drag of move %d' % arrows)
    row = row_text(browser, 25)
    if '再挑戦' not in row or '４６' not in row:
        failures.append('after the drags the last row reads %r, not the win in 46 moves' % row)
    if browser.evaluate('document.getElementById("touchKeys").offsetHeight') != 0:
        failures.append('the mouse brought the touch buttons')
    press(browser, 'Space', ' ', 32)
    browser.wait_for('!document.getElementById("ended").hidden', 'the end of the game')


def shot(browser, path):
    data = browser.send('Page.captureScreenshot', {'format': 'png'})['data']
    with open(path, 'wb') as f:
        f.write(base64.b64decode(data))


def main():
    def solver(*words):
        return subprocess.run([SOLVER, '1', *words], check=True, capture_output=True, text=True,
                              timeout=LIMIT).stdout.split()
    solution = solver('--keys', 'desktop')
    course, moves, keys = solution[0], int(solution[1]), solution[2:]
    assert course == '1', solution
    slides = solver()[2:]
    shots = os.environ.get('ZOMO_WEB_SHOTS')
    server = serve(ROOT)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    page = base + os.path.relpath(WEB, ROOT) + '/index.html'
    import offline_checks as oc
    import page_checks as pc
    import words_checks as wc
    # Desktop browsers' usual autoplay policy: sound only from a user
    # activation on.
    browser = Browser(('--mute-audio', '--autoplay-policy=document-user-activation-required'))
    failures = []
    try:
        for name, run in (('beeper', lambda: failures.extend(beeper_checks(browser, page))),
                          ('keyboard', lambda: keyboard_course_won(browser, base, page, keys, moves, failures)),
                          ('held keys', lambda: held_ctrl_and_time(browser, page, failures)),
                          ('touch', lambda: touch_course_won(browser, page, slides, shots, failures)),
                          ('mouse', lambda: mouse_course_won(browser, page, slides, failures)),
                          ('failed loads', lambda: pc.failed_loads(browser, base, WEB, shots, failures)),
                          ('broken beeper', lambda: pc.broken_beepers(browser, base, WEB, failures)),
                          ('first keys', lambda: pc.first_keys(browser, page, failures)),
                          ('broken voice', lambda: pc.broken_voices(browser, page, failures)),
                          ('leaving', lambda: pc.leaving_and_full_screen(browser, page, failures)),
                          ('keyboards', lambda: pc.keyboards(browser, page, failures)),
                          ('addresses', lambda: pc.addresses(browser, page, failures)),
                          ('guide', lambda: pc.guide(browser, page, WEB, failures)),
                          ('narrow window', lambda: pc.narrow_window(browser, page, shots, failures)),
                          ('board read back', lambda: wc.board_read_back(browser, page, keys, slides, failures)),
                          ('word settings', lambda: wc.languages_and_settings(browser, page, failures)),
                          ('offline', lambda: oc.offline(browser, failures))):
            # ZOMO_WEB_ONLY=name,name runs those steps alone (while working
            # on one).
            if os.environ.get('ZOMO_WEB_ONLY') and name not in os.environ['ZOMO_WEB_ONLY'].split(','):
                continue
            before = len(failures)
            run()
            failures[before:] = [name + ': ' + f for f in failures[before:]]
        failures += ['logged: ' + e for e in browser.errors()]
        if browser.hidden_tabs:
            print('note: a touch found its tab hidden %d times; brought to the front' % browser.hidden_tabs)
    finally:
        browser.close()
        server.shutdown()
    for f in failures:
        print('FAIL:', f)
    if failures:
        return 1
    print('ok: the beeper\'s sweep as the native renderer\'s, start-up picture, course 1 won in %d moves '
          'by keys, by touch and by mouse drags, a held CTRL, SHIFT+SPACE, failed loads, broken beepers and voices, first keys, '
          'leaving and full screen, three keyboards, the address as command line, the guide, a narrow window, '
          'the board read back from the live region, the words\' language and settings, offline play, '
          'no errors' % moves)
    return 0


if __name__ == '__main__':
    sys.exit(main())
