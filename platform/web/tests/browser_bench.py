#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Figures of the web page in headless Chromium (a benchmark, not a test).

  platform/web/tests/browser_bench.py [build-web] [--idle-seconds 60] [--only idle]

Prints: the bytes of the page's files, raw and gzip -9; the time from the
start of navigation to the first frame drawn (the first putImageData), on
a load with the browser's cache off and on loads from the cache; the time
from a key event reaching the page to its frame drawn, for picks and
slides; the CPU time the page's renderer uses while the game idles (course 1
on screen, the clock running), from Performance.getMetrics and from /proc
of the renderer processes.

Then the idle costs, in a browser of their own that sounds through a
PulseAudio server of the benchmark's own where there is pulseaudio
(sound_server.py), else through headless Chromium's stand-in device: the CPU
of the renderer processes and of the whole browser, per minute, for a plain
canvas page with a one-second clock, for the game's page in the minute after
a tune (also in 5 s steps, to show when it falls) and in the minute after
that, each beside the plain page's; and how many timers the page fires a
second in play and between courses.
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
from sound_server import SoundServer  # noqa: E402

LOADS = 10
KEYS = 40

# The first frame and each frame after a key, by the page's own clock.
HOOKS = """
window.zomoBench = {firstDraw: null, draws: [], keys: []};
(function () {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function () {
        const now = performance.now();
        if (zomoBench.firstDraw === null) zomoBench.firstDraw = now;
        zomoBench.draws.push(now);
        return put.apply(this, arguments);
    };
    addEventListener('keydown', e => zomoBench.keys.push(performance.now()), true);
})();
"""


def sizes(web):
    rows = []
    for name in ('index.html', 'index.js', 'index.wasm', 'beeper_worklet.js', 'beeper.wasm'):
        data = open(os.path.join(web, name), 'rb').read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def quantiles(values):
    values = sorted(values)
    return statistics.median(values), values[min(len(values) - 1, int(len(values) * 0.9))]


def cpu_seconds(browser, kind):
    """User and system CPU seconds of this chromium's processes of a kind
    (b'renderer', b'gpu-process').  The zygote's children write their whole
    command line as one string, so it is searched as bytes."""
    parents, found = {}, []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            stat = open('/proc/%s/stat' % pid).read().rsplit(')', 1)[1].split()
            parents[int(pid)] = int(stat[1])
            if b'--type=' + kind + b' ' in open('/proc/%s/cmdline' % pid, 'rb').read().replace(b'\0', b' '):
                found.append((int(pid), int(stat[11]) + int(stat[12])))
        except OSError:
            continue
    total = 0
    for pid, ticks in found:
        p = pid
        while p in parents and p != browser.process.pid:
            p = parents[p]
        if p == browser.process.pid:
            total += ticks
    return total / os.sysconf('SC_CLK_TCK')


# A plain canvas page with a one-second clock: what any page that shows the
# time costs.
PLAIN = b"""<!doctype html><meta charset="utf-8"><title>plain</title>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="400"></canvas><script>
const x = document.getElementById('c').getContext('2d');
function tick() {
  x.fillStyle = '#000'; x.fillRect(0, 0, 640, 400);
  x.fillStyle = '#fff'; x.font = '16px monospace'; x.fillText(new Date().toLocaleTimeString(), 16, 24);
  setTimeout(tick, 1000 - Date.now() % 1000);
}
tick();
</script>"""

# Counts the timers and frames a page's script is woken for.
WAKES = """
window.zomoWakes = 0;
(function () {
    const wrap = (name) => {
        const original = window[name];
        window[name] = function (f, ...rest) {
            return original.call(window, function () {
                ++window.zomoWakes;
                return typeof f === 'function' ? f.apply(this, arguments) : undefined;
            }, ...rest);
        };
    };
    wrap('setTimeout'); wrap('setInterval'); wrap('requestAnimationFrame');
})();
"""


def tree_cpu_seconds(browser):
    """User and system CPU seconds of the whole browser: its process and all
    below it."""
    parents, ticks = {}, {}
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            stat = open('/proc/%s/stat' % pid).read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        parents[int(pid)] = int(stat[1])
        ticks[int(pid)] = int(stat[11]) + int(stat[12])
    total = 0
    for pid, t in ticks.items():
        p = pid
        while p in parents and p != browser.process.pid:
            p = parents[p]
        if p == browser.process.pid or pid == browser.process.pid:
            total += t
    return total / os.sysconf('SC_CLK_TCK')


def costs(browser):
    return cpu_seconds(browser, b'renderer'), tree_cpu_seconds(browser)


def minute(browser, seconds, steps=None):
    """CPU (renderer, whole browser) and the page's wake-ups over `seconds`,
    per minute; with steps, also per step of that many seconds."""
    start, wakes, t0 = costs(browser), browser.evaluate('window.zomoWakes'), time.monotonic()
    slices, last = [], start
    while time.monotonic() - t0 < seconds - 0.01:
        time.sleep(min(steps or seconds, seconds - (time.monotonic() - t0)))
        now = costs(browser)
        slices.append(tuple((b - a) * 1000 for a, b in zip(last, now)))
        last = now
    elapsed = time.monotonic() - t0
    scale = 60.0 / elapsed
    total = tuple((b - a) * 1000 * scale for a, b in zip(start, last))
    return total, (browser.evaluate('window.zomoWakes') - wakes) / elapsed, slices


def idle_costs(web, seconds):
    server_page = bt.serve(bt.ROOT)
    bt.Quiet.pages = dict(bt.Quiet.pages, **{'/plain.html': ('text/html', PLAIN)})
    base = 'http://127.0.0.1:%d/' % server_page.server_address[1]
    page = base + os.path.relpath(web, bt.ROOT) + '/index.html'
    with SoundServer() as sound:
        flags = ('--autoplay-policy=document-user-activation-required',)
        browser = bt.Browser(flags if sound else flags + ('--mute-audio',), sound.environment() if sound else None)
        try:
            where = 'through PulseAudio (a null sink at 44.1 kHz)' if sound else 'on the stand-in device, muted'
            print('idle costs, per minute, sounding %s (CPU in ms: renderer / whole browser):' % where)
            bt.open_tab(browser)
            browser.send('Page.addScriptToEvaluateOnNewDocument', {'source': WAKES})
            browser.send('Page.navigate', {'url': base + 'plain.html'})
            time.sleep(5)
            plain, plain_wakes, _ = minute(browser, seconds)
            print('  plain canvas page, a one-second clock: %4.0f / %4.0f, %.1f wake-ups a second'
                  % (*plain, plain_wakes))

            bt.open_tab(browser)
            browser.send('Page.addScriptToEvaluateOnNewDocument', {'source': WAKES})
            browser.send('Page.navigate', {'url': page})
            browser.wait_for('typeof Module === "object" && !!Module.zomoAwaitsKey && Module.zomoAwaitsKey()',
                             'the start-up screen')
            time.sleep(2)
            _, between, _ = minute(browser, 10)
            # Course 1 (its tunes make the audio), the audio let sleep (or
            # 10 s, for a page that keeps it awake), then a slide's tune.
            for key in ('1', 'RETURN', '0'):
                bt.press(browser, *bt.key_of(key))
            browser.wait_for(bt.IDLE + ' && !!Module.zomoAudioContext()', 'course 1')
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and browser.evaluate('Module.zomoAudioContext().state') == 'running':
                time.sleep(0.1)
            time.sleep(2)
            bt.press(browser, *bt.key_of('→'))
            browser.wait_for(bt.IDLE, 'the slide\'s tune')
            after, playing, steps = minute(browser, seconds, 5)
            asleep, playing2, _ = minute(browser, seconds)

            def ratio(figures):
                return '%.2f / %.2f times the plain page\'s' % (figures[0] / plain[0], figures[1] / plain[1])
            print('  the game, the minute after a tune:     %4.0f / %4.0f (%s)' % (*after, ratio(after)))
            print('    in 5 s steps: ' + ', '.join('%.0f/%.0f' % s for s in steps))
            print('  the game, the minute after that:       %4.0f / %4.0f (%s)' % (*asleep, ratio(asleep)))
            print('  the game\'s timers: %.2f a second in play, %.2f between courses (the start-up screen)'
                  % ((playing + playing2) / 2, between))
            print('  the audio context at the end: %s' % browser.evaluate('Module.zomoAudioContext().state'))
        finally:
            browser.close()
            server_page.shutdown()


def main():
    args = sys.argv[1:]
    idle_seconds = 60
    if '--idle-seconds' in args:
        i = args.index('--idle-seconds')
        idle_seconds = int(args[i + 1])
        del args[i:i + 2]
    only = None
    if '--only' in args:
        i = args.index('--only')
        only = args[i + 1]
        del args[i:i + 2]
    web = os.path.abspath(args[0] if args else bt.WEB)
    if only == 'idle':
        idle_costs(web, idle_seconds)
        return 0
    total_raw = total_gz = 0
    for name, raw, gz in sizes(web):
        print('%-17s %8d bytes, %7d gzip -9' % (name, raw, gz))
        total_raw += raw
        total_gz += gz
    print('%-17s %8d bytes, %7d gzip -9' % ('all', total_raw, total_gz))

    server = bt.serve(bt.ROOT)
    page = 'http://127.0.0.1:%d/%s/index.html' % (server.server_address[1], os.path.relpath(web, bt.ROOT))
    browser = bt.Browser()
    try:
        target = browser.send('Target.createTarget', {'url': 'about:blank'}, session=False)['targetId']
        browser.session = browser.send('Target.attachToTarget', {'targetId': target, 'flatten': True},
                                       session=False)['sessionId']
        for domain in ('Runtime', 'Page', 'Network', 'Performance'):
            browser.send(domain + '.enable')
        browser.send('Page.addScriptToEvaluateOnNewDocument', {'source': HOOKS})
        ready = 'typeof Module === "object" && !!Module.zomoAwaitsKey && Module.zomoAwaitsKey()'

        def load():
            browser.send('Page.navigate', {'url': page})
            browser.wait_for(ready, 'the start-up screen')
            return browser.evaluate('zomoBench.firstDraw')

        browser.send('Network.setCacheDisabled', {'cacheDisabled': True})
        cold = [load() for _ in range(LOADS)]
        browser.send('Network.setCacheDisabled', {'cacheDisabled': False})
        load()
        warm = [load() for _ in range(LOADS)]
        print('load to first frame, cache off:  median %.0f ms, 90th percentile %.0f ms (%d loads)'
              % (*quantiles(cold), LOADS))
        print('load to first frame, from cache: median %.0f ms, 90th percentile %.0f ms (%d loads)'
              % (*quantiles(warm), LOADS))

        # Course 1, then picks (cells 4 and 1 in turn) and slides (the
        # apprentice of cell 17 right and back), each key's frame timed.
        bt.press(browser, 'Digit1', '1', 49)
        bt.press(browser, 'Enter', 'Enter', 13)
        browser.wait_for(bt.IDLE, 'course 1')

        def timed(key):
            browser.evaluate('zomoBench.draws = []; zomoBench.keys = []')
            bt.press(browser, *key)
            browser.wait_for(bt.IDLE + ' && zomoBench.draws.length > 0', 'the frame of a key')
            return browser.evaluate('zomoBench.draws[0] - zomoBench.keys[0]')

        picks = [timed(bt.key_of('/' if i % 2 else 'HOME')) for i in range(KEYS)]
        slides = []
        timed(bt.key_of('0'))
        for i in range(KEYS):
            slides.append(timed(bt.key_of('→' if i % 2 == 0 else '←')))
        print('key to frame drawn, pick:  median %.2f ms, 90th percentile %.2f ms (%d keys)'
              % (*quantiles(picks), KEYS))
        print('key to frame drawn, slide: median %.2f ms, 90th percentile %.2f ms (%d keys)'
              % (*quantiles(slides), KEYS))

        # Idle: nothing pressed, the clock's second redrawn.
        time.sleep(2)

        def metrics():
            m = {x['name']: x['value'] for x in browser.send('Performance.getMetrics')['metrics']}
            return m['TaskDuration'], m['ScriptDuration']

        task0, script0 = metrics()
        cpu0 = cpu_seconds(browser, b'renderer'), cpu_seconds(browser, b'gpu-process')
        time.sleep(idle_seconds)
        task1, script1 = metrics()
        cpu1 = cpu_seconds(browser, b'renderer'), cpu_seconds(browser, b'gpu-process')
        scale = 60.0 / idle_seconds
        print('idle, per minute (over %d s): the page\'s main thread busy %.0f ms (script %.0f ms); CPU of the '
              'renderer processes %.0f ms (%.2f %% of one core), of the GPU process %.0f ms'
              % (idle_seconds, (task1 - task0) * 1000 * scale, (script1 - script0) * 1000 * scale,
                 (cpu1[0] - cpu0[0]) * 1000 * scale, (cpu1[0] - cpu0[0]) * 100 / idle_seconds,
                 (cpu1[1] - cpu0[1]) * 1000 * scale))
    finally:
        browser.close()
        server.shutdown()
    idle_costs(web, idle_seconds)
    return 0


if __name__ == '__main__':
    sys.exit(main())
