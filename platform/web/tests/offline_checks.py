# SPDX-License-Identifier: MIT
"""The page as an app, in headless Chromium (run by browser_test.py, whose
helpers these use): served by platform/web/serve.py from a subfolder
(/games/zomo/), compressed; the first visit registers the service worker,
which keeps every file of the page in the version's cache; a new version's
worker replaces that cache whole; with the server gone and the network off
the page reloads and plays, the beeper included.
"""
import gzip
import json
import os
import sys
import threading
import urllib.parse
import urllib.request

import browser_test as bt

sys.path.insert(0, os.path.join(bt.ROOT, 'platform', 'web'))
import serve  # noqa: E402

FOLDER = '/games/zomo/'
OUTSIDE = b'<!doctype html><link rel="icon" href="data:,"><title>outside</title>'
WORKER = 'service_worker.js'


def fetched(url, encoding):
    with urllib.request.urlopen(urllib.request.Request(url, headers={'Accept-Encoding': encoding}),
                                timeout=bt.LIMIT) as r:
        return r.headers.get('Content-Encoding'), r.read()


def compression(base, failures):
    """The server sends each file in the encoding asked for, the same bytes
    once decoded."""
    plain = open(os.path.join(bt.WEB, 'index.wasm'), 'rb').read()
    got, body = fetched(base + 'index.wasm', 'gzip')
    if got != 'gzip' or gzip.decompress(body) != plain:
        failures.append('index.wasm asked for in gzip came as %r, %d bytes' % (got, len(body)))
    got, body = fetched(base + 'index.wasm', 'identity')
    if got is not None or body != plain:
        failures.append('index.wasm asked for plain came as %r, %d bytes' % (got, len(body)))
    if os.path.isfile(os.path.join(bt.WEB, 'index.wasm.br')):
        got, body = fetched(base + 'index.wasm', 'gzip, deflate, br')
        if got != 'br' or len(body) != os.path.getsize(os.path.join(bt.WEB, 'index.wasm.br')):
            failures.append('index.wasm asked for in br came as %r, %d bytes' % (got, len(body)))


def cache_names(browser):
    return browser.evaluate('caches.keys()')


def cached_files(browser, name):
    """The files in the cache, by their names from the page's folder."""
    return browser.evaluate('''(async () => {
        const cache = await caches.open(%s);
        const folder = new URL('.', location.href).href;
        return (await cache.keys()).map(r => r.url.startsWith(folder) ? r.url.slice(folder.length) : r.url).sort();
    })()''' % json.dumps(name))


def worker_files():
    """The files the worker names, as the build wrote them into it."""
    text = open(os.path.join(bt.WEB, WORKER), encoding='utf-8').read()
    names = text[text.index('var FILES = [') + len('var FILES = ['):text.index('];')]
    return sorted(n.strip().strip("'").removeprefix('./') for n in names.split(',') if n.strip())


def plays(browser, what, failures):
    """Course 1 started, a piece picked and slid, the beeper sounding."""
    for key in ('1', 'RETURN'):
        bt.press(browser, *bt.key_of(key))
    browser.wait_for(bt.IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'course 1 ' + what)
    # The solver's first move: the piece of cell 14 (pad 2) down.
    for key in ('2', '↓'):
        bt.press(browser, *bt.key_of(key))
    browser.wait_for('UTF8ToString(Module._zomo_row_text(3)).includes("移動回数１") && ' + bt.IDLE,
                     'the first slide ' + what)
    browser.wait_for('!!Module.zomoAudioContext() && Module.zomoBeeperStarts.length > 0', 'the beeper ' + what)
    if not browser.evaluate('document.getElementById("notice").hidden'):
        failures.append('%s the page says %r' % (what, browser.evaluate(
            'document.getElementById("notice").textContent')))


def offline(browser, failures):
    s = serve.server(bt.WEB, 0, '127.0.0.1', FOLDER, quiet=True)

    class Handler(s.RequestHandlerClass):
        """The server's, with files of another version in place of some."""
        replaced = {}

        def answer(self, body):
            # Gone: a connection Chromium opened ahead, still held by a
            # thread of the server's, is closed unanswered.
            if self.server.gone:
                self.close_connection = True
                return
            if self.path == '/outside':
                return self.reply(OUTSIDE)
            name = urllib.parse.urlsplit(self.path).path.removeprefix(FOLDER)
            if name not in self.replaced:
                return super().answer(body)
            self.reply(self.replaced[name], 'text/javascript')

        def reply(self, data, kind='text/html'):
            self.send_response(200)
            self.send_header('Content-Type', kind)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            if self.command != 'HEAD':
                self.wfile.write(data)

    s.RequestHandlerClass = Handler
    s.gone = False
    threading.Thread(target=s.serve_forever, daemon=True).start()
    base = 'http://127.0.0.1:%d%s' % (s.server_address[1], FOLDER)
    version = open(os.path.join(bt.WEB, WORKER), encoding='utf-8').read().split("var CACHE = '")[1].split("'")[0]
    try:
        compression(base, failures)
        # The first visit: the worker installed, the page's files cached.
        bt.open_page(browser, base)
        browser.wait_for('navigator.serviceWorker.ready.then(r => !!r.active && r.active.state === "activated")',
                         'the service worker')
        scope = browser.evaluate('navigator.serviceWorker.ready.then(r => r.scope)')
        if scope != base:
            failures.append('the service worker\'s scope is %r, not %r' % (scope, base))
        if cache_names(browser) != [version]:
            failures.append('after the first visit the caches are %r, not [%r]' % (cache_names(browser), version))
        want = worker_files()
        if cached_files(browser, version) != want or 'index.wasm' not in want or 'beeper.wasm' not in want:
            failures.append('the cache holds %r, not %r' % (cached_files(browser, version), want))
        shown = browser.evaluate('document.getElementById("version").textContent')
        if version.removeprefix('zomoraki-') not in shown:
            failures.append('the page shows %r, not its version %s' % (shown, version))
        # Installable, as Chromium judges it (manifest, icons, worker).
        errors = browser.send('Page.getInstallabilityErrors').get('installabilityErrors', [])
        if errors:
            failures.append('Chromium would not install the page: %r' % errors)
        manifest = browser.evaluate('fetch("manifest.webmanifest").then(r => r.json())')
        sizes = sorted(i['sizes'] for i in manifest.get('icons', []))
        if manifest.get('display') != 'standalone' or sizes != ['192x192', '512x512']:
            failures.append('the manifest is %r' % manifest)

        # A new version: its worker, found on the next visit, fills a cache
        # of its own; once the old version's page is closed it takes over
        # and the old cache is gone.
        new = version + '-next'
        worker = open(os.path.join(bt.WEB, WORKER), encoding='utf-8').read().replace(version, new)
        s.RequestHandlerClass.replaced = {WORKER: worker.encode()}
        browser.send('Page.navigate', {'url': base})
        browser.wait_for('navigator.serviceWorker.getRegistration().then(r => !!r && !!r.waiting)',
                         'the new version\'s worker, waiting')
        if sorted(cache_names(browser)) != sorted([version, new]):
            failures.append('with the new version waiting the caches are %r' % cache_names(browser))
        # Out of the page's folder, on the same site: no page of the old
        # version is left, so the new one takes over.
        browser.send('Page.navigate', {'url': base.removesuffix(FOLDER) + '/outside'})
        browser.wait_for('document.title === "outside"', 'a page outside the game\'s folder')
        browser.wait_for('caches.keys().then(k => k.length === 1 && k[0] === %s)' % json.dumps(new),
                         'the new version\'s cache alone')
        browser.wait_for('navigator.serviceWorker.getRegistration(%s).then(r => !!r && !r.waiting && '
                         '!!r.active && r.active.state === "activated")' % json.dumps(FOLDER),
                         'the new version\'s worker active')
        bt.open_page(browser, base)
        if cached_files(browser, new) != want:
            failures.append('the new version\'s cache holds %r' % cached_files(browser, new))
    finally:
        s.gone = True
        s.shutdown()
        s.server_close()

    # No server, no network: the page reloads from its cache and plays.
    browser.send('Network.enable')
    browser.send('Network.emulateNetworkConditions',
                 {'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
    try:
        browser.send('Page.navigate', {'url': base + 'index.html'})
        browser.wait_for('typeof Module === "object" && !!Module.zomoAwaitsKey && Module.zomoAwaitsKey()',
                         'the start-up screen offline')
        if browser.evaluate('fetch("index.html?x").then(() => "cached", () => "failed")') != 'cached':
            failures.append('offline, index.html did not come from the cache')
        with browser.lock:
            mark = len(browser.events)
        got = browser.evaluate('fetch("no-such-file").then(r => "fetched " + r.status, () => "failed")')
        if got != 'failed':
            failures.append('a file not in the cache came from somewhere with the server gone: %s' % got)
        # The browser logs that failed load as an error: it was meant to fail.
        with browser.lock:
            browser.events[mark:] = [e for e in browser.events[mark:] if 'ERR_FAILED' not in json.dumps(e)]
        plays(browser, 'offline', failures)
    finally:
        browser.send('Network.emulateNetworkConditions',
                     {'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
