#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""How soon a key's tune sounds, on the web page and in the terminal game, in
the same run (a benchmark, not a test).

  platform/web/tests/beeper_latency.py [build-web] [build/zomo-solve] [build/zomo]

With a PulseAudio server of its own (a null sink at the server's default
44.1 kHz; sound_server.py), it slides course 1's apprentice right and back,
first with the tunes 0.4 s apart (the audio awake), then 4 s apart (the
page's audio asleep between them), on the page in headless Chromium and in
build/zomo (SDL's audio) in a pseudo-terminal, and records the sink: key to
the tune's first sound out of the sink, for each.  On the page it also
splits the time: the main thread's part (the key event to the game's
tone-on stamp), the worklet's lead behind the clock (together the page's own
part), and the browser's after that: the device buffer it has the worklet
render at one go, and its output (what it reports as baseLatency and
outputLatency; what the recording shows, less the page's own part).  Without
pulseaudio only the page's figures are measured, on headless Chromium's
stand-in device.
"""
import os
import pty
import select
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
from sound_server import Recording, SoundServer  # noqa: E402

GAPS = ((0.4, 30, 'awake'), (4.0, 8, 'after 4 s of quiet'))
TERMINAL = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(bt.ROOT, 'build', 'zomo'))
KEYDOWN = "window.zomoKeys = []; addEventListener('keydown', () => zomoKeys.push(performance.now()), true);"


def describe(values):
    if not values:
        return 'none'
    values = sorted(values)
    return 'median %5.1f ms, 90th percentile %5.1f ms (%d)' % (
        statistics.median(values), values[min(len(values) - 1, int(len(values) * 0.9))], len(values))


def page_run(server, recording):
    page = 'http://127.0.0.1:%d/%s/index.html' % (serve.server_address[1], os.path.relpath(bt.WEB, bt.ROOT))
    flags = ('--autoplay-policy=document-user-activation-required',) + (() if server else ('--mute-audio',))
    browser = bt.Browser(flags, server.environment() if server else None)
    results = {}
    try:
        bt.open_tab(browser)
        browser.send('Page.addScriptToEvaluateOnNewDocument', {'source': KEYDOWN})
        browser.send('Page.navigate', {'url': page})
        browser.wait_for('typeof Module === "object" && !!Module.zomoAwaitsKey && Module.zomoAwaitsKey()', 'start-up')
        for key in ('1', 'RETURN', '0'):
            bt.press(browser, *bt.key_of(key))
        browser.wait_for(bt.IDLE + ' && Module.zomoBeeperStarts.length > 0', 'course 1 and its tunes')
        time.sleep(1)
        right = True
        for gap, count, name in GAPS:
            stamp, own, out, total = [], [], [], []
            for _ in range(count):
                time.sleep(gap)
                before = browser.evaluate('Module.zomoBeeperStarts.length')
                keys = browser.evaluate('zomoKeys.length')
                t0 = time.monotonic()
                bt.press(browser, *bt.key_of('→' if right else '←'))
                right = not right
                browser.wait_for(bt.IDLE + ' && Module.zomoBeeperStarts.length > %d' % before, 'a slide\'s tune')
                s = browser.evaluate('Module.zomoBeeperStarts[Module.zomoBeeperStarts.length - 1]')
                key = browser.evaluate('zomoKeys[%d]' % keys)
                stamp.append(s['start'] / 48.0 - key)
                part = stamp[-1] + s['lead'] / 48.0
                own.append(part)
                if recording:
                    onset = recording.onset_after(t0)
                    if onset is not None:
                        total.append((onset - t0) * 1000)
                        out.append((onset - t0) * 1000 - part)
            results[name] = (stamp, own, out, total)
        context = browser.evaluate('[Module.zomoAudioContext().sampleRate, Module.zomoAudioContext().baseLatency, '
                                   'Module.zomoAudioContext().outputLatency]')
        figures = browser.evaluate('Module.zomoBeeperFigures()')
    finally:
        browser.close()
    return results, context, figures


def terminal_run(server, recording):
    env = server.environment()
    env.update(TERM='xterm-256color', ZOMO_AMBIGUOUS='narrow')
    env.pop('COLORTERM', None)
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(TERMINAL, [TERMINAL, '1'], env)
    stop = threading.Event()

    def drain():
        while not stop.is_set():
            if select.select([fd], [], [], 0.1)[0]:
                try:
                    os.read(fd, 65536)
                except OSError:
                    return
    threading.Thread(target=drain, daemon=True).start()
    results = {}
    try:
        time.sleep(3)  # the game on screen and its sound device open
        os.write(fd, b'0')
        time.sleep(1)
        right = True
        for gap, count, name in GAPS:
            total = []
            for _ in range(count):
                time.sleep(gap)
                t0 = time.monotonic()
                os.write(fd, b'\x1b[C' if right else b'\x1b[D')
                right = not right
                onset = recording.onset_after(t0)
                if onset is not None:
                    total.append((onset - t0) * 1000)
            results[name] = total
    finally:
        stop.set()
        os.kill(pid, 15)
        os.waitpid(pid, 0)
        os.close(fd)
    return results


def main():
    global serve
    serve = bt.serve(bt.ROOT)
    try:
        with SoundServer() as server:
            recording = Recording(server).__enter__() if server else None
            try:
                page, context, figures = page_run(server, recording)
                terminal = terminal_run(server, recording) if server and os.path.exists(TERMINAL) else None
            finally:
                if recording:
                    recording.__exit__()
    finally:
        serve.shutdown()
    where = 'through PulseAudio (a null sink at 44.1 kHz)' if recording else 'on headless Chromium\'s stand-in device'
    print('key to sound, %s:' % where)
    for _, _, name in GAPS:
        stamp, own, out, total = page[name]
        print('  page, %s:' % name)
        print('    key event to the tone-on stamp (the main thread):       ' + describe(stamp))
        print('    and the worklet\'s lead (the page\'s own part):          ' + describe(own))
        if total:
            print('    the browser\'s part after it (recorded):                ' + describe(out))
            print('    key to sound (recorded):                                ' + describe(total))
        if terminal:
            print('  terminal (build/zomo, SDL), %s:' % name)
            print('    key to sound (recorded):                                ' + describe(terminal[name]))
    print('the page\'s audio context: %d Hz, baseLatency %.1f ms, outputLatency %.1f ms; playhead lead %.1f ms, '
          '%d changes late, rendered %.1f ms at one go' % (context[0], context[1] * 1000, context[2] * 1000, figures['lead'] / 48.0,
                               figures['lateChanges'], figures['burst'] / 48.0))
    return 0


if __name__ == '__main__':
    sys.exit(main())
