#!/usr/bin/python3
"""Figures of the web page in headless Chromium (a benchmark, not a test).

  platform/web/tests/browser_bench.py [build-web] [--idle-seconds 60]

Prints: the bytes of the page's files, raw and gzip -9; the time from the
start of navigation to the first frame drawn (the first putImageData), on
a load with the browser's cache off and on loads from the cache; the time
from a key event reaching the page to its frame drawn, for picks and
slides; and the CPU time the page's renderer uses while the game idles
(course 1 on screen, the clock running), from Performance.getMetrics and
from /proc of the renderer processes.
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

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
    for name in ('index.html', 'index.js', 'index.wasm'):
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


def main():
    args = sys.argv[1:]
    idle_seconds = 60
    if '--idle-seconds' in args:
        i = args.index('--idle-seconds')
        idle_seconds = int(args[i + 1])
        del args[i:i + 2]
    web = os.path.abspath(args[0] if args else bt.WEB)
    total_raw = total_gz = 0
    for name, raw, gz in sizes(web):
        print('%-11s %8d bytes, %7d gzip -9' % (name, raw, gz))
        total_raw += raw
        total_gz += gz
    print('%-11s %8d bytes, %7d gzip -9' % ('all', total_raw, total_gz))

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
    return 0


if __name__ == '__main__':
    sys.exit(main())
