#!/usr/bin/python3
"""How soon the web page's beeper sounds a tune, in headless Chromium.

  platform/web/tests/beeper_latency.py [build-web] [build/zomo-solve]

A benchmark, not a test: it plays course 1 with the solver's keys, one slide
at a time, and for each slide's tune reads what the page's audio worklet
reported when it rendered the tune's first sample.  It prints, over the
tunes, the time from the game's tone-on to that sample being rendered, two
ways: as the worklet reckons it on its clock (Date.now(), to the
millisecond), and as the page sees the worklet's report arrive (at most
this long).  The browser's
own output latency (AudioContext baseLatency and outputLatency) comes on top
before the sound leaves the machine.
"""
import os
import statistics
import subprocess
import sys

import browser_test as bt


def main():
    solution = subprocess.run([bt.SOLVER, '1', '--keys', 'desktop'], check=True, capture_output=True,
                              text=True, timeout=bt.LIMIT).stdout.split()
    keys = solution[2:]
    server = bt.serve(bt.ROOT)
    page = 'http://127.0.0.1:%d/%s/index.html' % (server.server_address[1], os.path.relpath(bt.WEB, bt.ROOT))
    browser = bt.Browser()
    worklet, page_seen = [], []
    try:
        bt.open_page(browser, page)
        bt.press(browser, 'Digit1', '1', 49)
        bt.press(browser, 'Enter', 'Enter', 13)
        browser.wait_for('Module.zomoAwaitsKey() && !!Module.zomoAudioContext()', 'course 1')
        # The first tunes played while the worklet was still loading.
        browser.wait_for('Module.zomoBeeperStarts.length > 0', 'the worklet')
        for name in keys:
            before = browser.evaluate('Module.zomoBeeperStarts.length')
            bt.press(browser, *bt.key_of(name))
            if name in '↑↓←→':
                browser.wait_for('Module.zomoAwaitsKey() && Module.zomoBeeperStarts.length > %d' % before,
                                 'a slide\'s tune')
                s = browser.evaluate('Module.zomoBeeperStarts[Module.zomoBeeperStarts.length - 1]')
                worklet.append((s['startLag'] + s['burst']) / 48.0)
                page_seen.append(s['pageMs'] - s['start'] / 48.0)
        latency = browser.evaluate('[Module.zomoAudioContext().baseLatency, Module.zomoAudioContext().outputLatency]')
        figures = browser.evaluate('Module.zomoBeeperFigures()')
    finally:
        browser.close()
        server.shutdown()

    def describe(values):
        values = sorted(values)
        return 'median %.1f ms, 90th percentile %.1f ms, most %.1f ms' % (
            statistics.median(values), values[int(len(values) * 0.9)], values[-1])

    print('%d slide tunes, tone-on to the first sample rendered:' % len(worklet))
    print('  on the worklet\'s clock:   ' + describe(worklet))
    print('  as the page sees it:      ' + describe(page_seen))
    print('playhead lead %.1f ms, %d changes late; the browser adds %.1f ms + %.1f ms of output latency'
          % (figures['lead'] / 48.0, figures['lateChanges'], latency[0] * 1000, latency[1] * 1000))
    return 0


if __name__ == '__main__':
    sys.exit(main())
