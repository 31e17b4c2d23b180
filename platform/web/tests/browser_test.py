#!/usr/bin/python3
"""The web page in headless Chromium, driven over the DevTools protocol.

  platform/web/tests/browser_test.py [build-web] [build/zomo-solve] [zomo-beeper-samples]

Serves the repository on 127.0.0.1, opens build-web/index.html, and checks:
the canvas after start-up equals the rasteriser's reference picture of the
start-up screen dot for dot; course 1 is won with the solver's keys typed as
real key events, and the game then ends (the page says so); nothing was
logged as an error.  In a page of its own, the beeper: the first key starts
the audio, and the quit dialog's sweep, as the game stamped it, comes out of
the page's audio graph (its worklet in an OfflineAudioContext) exactly as
the native renderer (build/platform/pc98/tests/zomo-beeper-samples) renders
it.  Each step has a time limit, so the test always ends.
"""
import functools
import http.server
import json
import os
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
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(Quiet, directory=directory)
    Quiet.extensions_map = dict(Quiet.extensions_map, **{'.wasm': 'application/wasm'})
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """Chromium with the DevTools protocol on fds 3 (to it) and 4 (from it)."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='zomo-web-')
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        args = ['chromium', '--headless', '--remote-debugging-pipe', '--user-data-dir=' + self.profile,
                '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--mute-audio',
                'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')

        def fds():
            os.dup2(to_r, 3)
            os.dup2(from_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_r)
        os.close(from_w)
        self.out = os.fdopen(to_w, 'wb', buffering=0)
        self.inp = os.fdopen(from_r, 'rb', buffering=0)
        self.buffer = b''
        self.next_id = 0
        self.session = None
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
        self.next_id += 1
        number = self.next_id
        m = {'id': number, 'method': method, 'params': params or {}}
        if session and self.session:
            m['sessionId'] = self.session
        self.out.write(json.dumps(m).encode() + b'\0')
        deadline = time.monotonic() + LIMIT
        with self.cond:
            while number not in self.replies:
                if 'closed' in self.replies:
                    raise AssertionError('chromium closed its pipe')
                left = deadline - time.monotonic()
                if left <= 0:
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


def press(browser, code, key, vk):
    text = key if len(key) == 1 else ('\r' if key == 'Enter' else '')
    down = {'type': 'keyDown' if text else 'rawKeyDown', 'code': code, 'key': key,
            'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk}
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


def open_page(browser, page):
    """A fresh tab with the page, once the game waits for a key."""
    target = browser.send('Target.createTarget', {'url': 'about:blank'}, session=False)['targetId']
    browser.session = browser.send('Target.attachToTarget', {'targetId': target, 'flatten': True},
                                   session=False)['sessionId']
    for domain in ('Runtime', 'Log', 'Page'):
        browser.send(domain + '.enable')
    browser.send('Page.navigate', {'url': page})
    browser.wait_for('typeof Module === "object" && !!Module.zomoAwaitsKey && Module.zomoAwaitsKey()',
                     'the start-up screen')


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
    return failures


def main():
    solution = subprocess.run([SOLVER, '1', '--keys', 'desktop'], check=True, capture_output=True,
                              text=True, timeout=LIMIT).stdout.split()
    course, moves, keys = solution[0], int(solution[1]), solution[2:]
    assert course == '1', solution
    server = serve(ROOT)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    page = base + os.path.relpath(WEB, ROOT) + '/index.html'
    browser = Browser()
    failures = []
    try:
        failures += beeper_checks(browser, page)
        browser.events.clear()
        target = browser.send('Target.createTarget', {'url': 'about:blank'}, session=False)['targetId']
        browser.session = browser.send('Target.attachToTarget', {'targetId': target, 'flatten': True},
                                       session=False)['sessionId']
        for domain in ('Runtime', 'Log', 'Page'):
            browser.send(domain + '.enable')
        # A hook that records what the page hands the browser's voice.
        browser.send('Page.addScriptToEvaluateOnNewDocument', {'source': '''
            window.zomoSpoken = [];
            if (window.speechSynthesis) {
                speechSynthesis.speak = function (u) { window.zomoSpoken.push(u.text); };
            }'''})
        browser.send('Page.navigate', {'url': page})
        browser.wait_for('typeof Module === "object" && !!Module.zomoAwaitsKey && Module.zomoAwaitsKey()',
                         'the start-up screen')

        # The start-up screen against the reference picture, dot for dot.
        differing = browser.evaluate('''(async () => {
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
        })()''' % json.dumps(base + os.path.relpath(REFERENCE, ROOT)))
        if differing != 0:
            failures.append('the start-up screen differs from the reference in %d bytes' % differing)

        # Course 1 chosen, then won at the game's pace: each arrow's slide
        # played out before the next keys.
        idle = 'Module.zomoAwaitsKey()'
        browser.send('DOM.enable')
        press(browser, 'Digit1', '1', 49)
        press(browser, 'Enter', 'Enter', 13)
        browser.wait_for(idle, 'course 1')
        arrows = 0
        for name in keys:
            press(browser, *key_of(name))
            if name in '↑↓←→':
                arrows += 1
                browser.wait_for(idle, 'the slide of move %d' % arrows)
        if arrows != moves:
            failures.append('the solver gave %d moves but %d arrows' % (moves, arrows))
        # The won course asks for another try; SPACE declines and the game ends.
        press(browser, 'Space', ' ', 32)
        browser.wait_for('!document.getElementById("ended").hidden', 'the end of the game')
        code = browser.evaluate('Module.zomoExitCode')
        if code != 1:
            failures.append('the game ended with %r, not 1 (a won course declined)' % code)
        # The words said while playing, in order, reached both the voice and
        # the live region.
        said = browser.evaluate('Module.zomoSaid')
        spoken = browser.evaluate('window.zomoSpoken')
        region = browser.evaluate('document.getElementById("words").textContent')
        for word in ('ﾌﾟﾚｲ', 'ｺｿﾞｰ', 'ｲﾄﾞｰ'):
            if word not in said:
                failures.append('%s was not said (said: %r)' % (word, said[:12]))
        if spoken != said:
            failures.append('the voice was given %r, the words were %r' % (spoken[:12], said[:12]))
        if not said or region != said[-1]:
            failures.append('the live region holds %r, not the last word' % region)
        failures += ['logged: ' + e for e in browser.errors()]
    finally:
        browser.close()
        server.shutdown()
    for f in failures:
        print('FAIL:', f)
    if failures:
        return 1
    print('ok: the beeper\'s sweep as the native renderer\'s, start-up picture, course 1 won in %d moves, '
          'no errors' % moves)
    return 0


if __name__ == '__main__':
    sys.exit(main())
