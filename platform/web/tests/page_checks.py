# SPDX-License-Identifier: MIT
"""The web page's answers to faults and to the keyboards people have, in
headless Chromium (run by browser_test.py, whose helpers these use).

  failed loads     index.wasm or index.js missing, damaged or refused for its
                   type, and the page opened from file://: the page says what
                   went wrong and what to do, in English or Japanese
  broken beeper    beeper.wasm or beeper_worklet.js missing or damaged: the
                   audio context closed, said once, and the game plays on
  first keys       ESC, CTRL or SHIFT first under the usual autoplay policy:
                   no audio context, no warning, until a key that may start
                   audio does (and ESC's sweep then reaches the worklet)
  broken voice     speechSynthesis.speak() or getVoices() throwing: play goes on
  leaving          beforeunload asks while a course is in play, not before
                   nor after; in full screen the keyboard is locked and
                   Ctrl+W reaches the game as a CTRL key
  keyboards        a US and a JIS keyboard: cell 16 by `=`, every notebook
                   cell by the key at its place with and without SHIFT, the
                   kana lock and its lamp; an AZERTY keyboard's `=` and
                   its notebook places with and without SHIFT
  addresses        the page's address as its command line, by the page's own
                   links: ?3 and ?3+/F6 start course 3 at once (the second
                   in the F6 layout), ?/F5 and ?/F6+4 choose a course first
                   and then play in their layouts
  guide            the guide under the screen as the guide module wrote it,
                   in English or Japanese by the browser's language, each
                   part marked with its lang, the map of the layout in force
                   marked (and moved by N), the switch to the other language
  narrow window    the whole screen inside a 400 px wide desktop window
"""
import json
import os
import time

import browser_test as bt

PROBLEM = 'document.getElementById("problem")'


def language_override(browser, language):
    agent = browser.send('Browser.getVersion', session=False)['userAgent']
    accept = {'en': 'en-GB,en', 'ja': 'ja-JP,ja'}[language]
    return (('Emulation.setUserAgentOverride', {'userAgent': agent, 'acceptLanguage': accept}),)


def logged(browser, since, kinds=('exception',)):
    """What the page in the present tab logged from event number `since` on:
    its exceptions, and warnings too if asked."""
    found = []
    with browser.lock:
        events = [e for e in browser.events[since:] if e.get('sessionId') == browser.session]
    for e in events:
        p = e.get('params', {})
        if e.get('method') == 'Runtime.exceptionThrown' and 'exception' in kinds:
            found.append(json.dumps(p.get('exceptionDetails', {}))[:300])
        elif 'warning' in kinds and e.get('method') == 'Runtime.consoleAPICalled' and p.get('type') == 'warning':
            found.append(json.dumps(p.get('args', []))[:300])
        elif 'warning' in kinds and e.get('method') == 'Log.entryAdded' and p['entry'].get('level') == 'warning':
            found.append(p['entry'].get('text', '')[:300])
    return found


def forget_events(browser):
    with browser.lock:
        browser.events.clear()


# Each broken load: the fault (None: the page opened from file://), the
# page's language, and what its message must name.
FAILED_LOADS = (
    ('index.wasm=missing', 'en', ('index.wasm', '404', 'reload the page')),
    ('index.wasm=damaged', 'ja', ('index.wasm', '壊れています', '再読み込み')),
    ('index.js=missing', 'ja', ('index.js', '404', '再読み込み')),
    ('index.js=type', 'en', ('index.js', 'text/plain', 'text/javascript')),
    ('index.js=damaged', 'en', ('index.js', 'damaged')),
    (None, 'en', ('file://', 'python3 -m http.server', 'http://localhost:8000/')),
    (None, 'ja', ('file://', 'python3 -m http.server', 'HTTP で配信')),
)


def failed_loads(browser, base, web, shots, failures):
    for fault, language, words in FAILED_LOADS:
        if fault:
            url = base + 'fault/' + fault + '/' + os.path.relpath(web, bt.ROOT) + '/index.html'
        else:
            url = 'file://' + os.path.join(web, 'index.html')
        name = '%s (%s)' % (fault or 'file://', language)
        bt.open_tab(browser, language_override(browser, language))
        browser.send('Page.navigate', {'url': url})
        try:
            browser.wait_for('!!%s && !%s.hidden' % (PROBLEM, PROBLEM), 'the message of ' + name)
        except AssertionError as e:
            failures.append('%s: %s' % (name, e))
            continue
        shown = browser.evaluate('''(() => {
            const p = %s, s = document.getElementById('screen');
            return {text: p.innerText, lang: p.lang, height: p.offsetHeight, screen: s.offsetHeight,
                    top: p.getBoundingClientRect().top};
        })()''' % PROBLEM)
        missing = [w for w in words if w not in shown['text']]
        if missing or shown['lang'] != language or not shown['height'] or shown['screen']:
            failures.append('%s: the message (%r, lang %r) lacks %r, or the screen still shows' %
                            (name, shown['text'], shown['lang'], missing))
        if shots and fault == 'index.wasm=missing' or shots and fault is None:
            bt.shot(browser, os.path.join(shots, 'failed-%s-%s.png' % ((fault or 'file').replace('=', '-'),
                                                                       language)))
    # A broken load logs its network errors; nothing else is checked here.
    forget_events(browser)


BROKEN_BEEPERS = (('beeper.wasm=missing', 'en'), ('beeper.wasm=damaged', 'ja'),
                  ('beeper_worklet.js=missing', 'en'), ('beeper_worklet.js=damaged', 'ja'))
NOTICE = 'document.getElementById("notice")'


def broken_beepers(browser, base, web, failures):
    for fault, language in BROKEN_BEEPERS:
        since = len(browser.events)
        page = base + 'fault/' + fault + '/' + os.path.relpath(web, bt.ROOT) + '/index.html'
        bt.open_page(browser, page, language_override(browser, language))
        bt.press(browser, 'Digit1', '1', 49)
        try:
            browser.wait_for('!!Module.zomoAudioContext() && Module.zomoAudioContext().state === "closed"',
                             'the audio context to close with ' + fault)
            browser.wait_for('!%s.hidden' % NOTICE, 'the notice of no sound')
        except AssertionError as e:
            failures.append(str(e))
            continue
        notice = browser.evaluate('[%s.textContent, %s.lang]' % (NOTICE, NOTICE))
        if fault.split('=')[0] not in notice[0] or notice[1] != language:
            failures.append('%s: the notice reads %r (lang %r)' % (fault, notice[0], notice[1]))
        # The game plays on: course 1, the apprentice of cell 17 slid right.
        for key in ('RETURN', '0', '→'):
            bt.press(browser, *bt.key_of(key))
        browser.wait_for('%s && UTF8ToString(Module._zomo_row_text(3)).includes("移動回数１")' % bt.IDLE,
                         'a slide with ' + fault)
        thrown = logged(browser, since)
        if thrown:
            failures.append('%s: thrown: %s' % (fault, thrown[:2]))
    forget_events(browser)


# Keys that are no user activation, each a first key: down (and up).
def first_esc(browser):
    bt.press(browser, 'Escape', 'Escape', 27)


def first_ctrl(browser):
    bt.hold(browser, bt.CTRL, True)
    time.sleep(0.1)
    bt.hold(browser, bt.CTRL, False)


def first_shift(browser):
    bt.hold(browser, bt.SHIFT, True)
    bt.hold(browser, bt.SHIFT, False)


FIRST_KEYS = (('ESC', first_esc), ('CTRL', first_ctrl), ('SHIFT', first_shift))


def first_keys(browser, page, failures):
    """Under --autoplay-policy=document-user-activation-required."""
    for name, strike in FIRST_KEYS:
        bt.open_page(browser, page)
        since = len(browser.events)
        browser.evaluate('Module.zomoToneLog = []')
        strike(browser)
        # ESC: once its sweep has begun (SPACE then waits to answer the
        # dialog: play on); the others once the game has taken them.
        browser.wait_for('Module.zomoToneLog.length > 0' if name == 'ESC' else bt.IDLE,
                         'the game after %s' % name)
        if browser.evaluate('Module.zomoAudioContext() !== null'):
            failures.append('%s first: an audio context was made' % name)
        # SPACE may start audio.
        bt.press(browser, 'Space', ' ', 32)
        browser.wait_for('!!Module.zomoAudioContext() && Module.zomoAudioContext().state === "running"',
                         'the audio to start on SPACE after %s' % name)
        if name == 'ESC':
            browser.wait_for('Module.zomoToneLog.length >= 503 * 3', 'the quit dialog\'s sweep')
            changes = browser.evaluate('Module.zomoToneLog')
            first = changes[0]
            # The sweep's changes reached the worklet, which started the sweep.
            browser.wait_for('Module.zomoBeeperStarts.some(s => s.start === %d)' % first,
                             'the sweep in the worklet')
            received = browser.evaluate('Module.zomoBeeperFigures().then(f => f.received)')
            if received < 503:
                failures.append('ESC first: the worklet received %d changes, not the sweep\'s 503' % received)
        warned = [w for w in logged(browser, since, ('exception', 'warning'))
                  if 'AudioContext' in w or 'autoplay' in w.lower()]
        if warned:
            failures.append('%s first: %d warnings, the first: %s' % (name, len(warned), warned[0]))


# The two ways the browser's voice may fail.
BROKEN_VOICES = ('speak', 'getVoices')


def broken_voices(browser, page, failures):
    for method in BROKEN_VOICES:
        bt.open_page(browser, page)
        # The page's voice chosen in place of the live region.
        browser.evaluate('localStorage.setItem("zomo.voice", "on"); localStorage.setItem("zomo.words", "off")')
        since = len(browser.events)
        browser.evaluate('speechSynthesis.%s = () => { throw new Error("no voice"); }' % method)
        for key in ('1', 'RETURN', '0', '→'):
            bt.press(browser, *bt.key_of(key))
            # Each word said as the game takes its key (a key typed ahead
            # would cut the word before it off unsaid).
            browser.wait_for('Module.zomoKeysQueued() === 0 && ' + bt.IDLE, 'the key ' + key)
        try:
            browser.wait_for('%s && UTF8ToString(Module._zomo_row_text(3)).includes("移動回数１")' % bt.IDLE,
                             'a slide with %s throwing' % method)
        except AssertionError as e:
            failures.append(str(e))
        said = browser.evaluate('Module.zomoSaid')
        if 'ﾌﾟﾚｲ' not in said or 'ｲﾄﾞｰ' not in said:
            failures.append('with %s throwing the game said %r' % (method, said))
        thrown = logged(browser, since)
        if thrown:
            failures.append('with %s throwing: %s' % (method, thrown[:1]))
        browser.evaluate('localStorage.clear()')


def leaves(browser, what):
    """Leaves the page by a link: whether it asked first (the question
    declined, so the page stays).  Told by the page's events alone: nothing
    is evaluated while a question may be open."""
    since = len(browser.events)
    browser.evaluate('setTimeout(() => { location.href = "about:blank#left"; }, 0), 1')
    deadline = time.monotonic() + bt.LIMIT
    while time.monotonic() < deadline:
        with browser.lock:
            events = browser.events[since:]
        for e in events:
            p = e.get('params', {})
            if e.get('method') == 'Page.javascriptDialogOpening' and p.get('type') == 'beforeunload':
                browser.send('Page.handleJavaScriptDialog', {'accept': False})
                return True
            if e.get('method') == 'Page.frameNavigated' and p['frame'].get('url', '').startswith('about:blank'):
                return False
        time.sleep(0.02)
    raise AssertionError('the page neither asked nor left ' + what)


def leaving_and_full_screen(browser, page, failures):
    bt.open_page(browser, page)
    bt.press(browser, 'Digit2', '2', 50)  # a key before any course
    browser.wait_for(bt.IDLE, 'course 2 on show')
    if leaves(browser, 'before a course'):
        failures.append('leaving before a course asked first')
    bt.open_page(browser, page)
    for key in ('1', 'RETURN'):
        bt.press(browser, *bt.key_of(key))
    browser.wait_for(bt.IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'course 1')
    if not leaves(browser, 'in play'):
        failures.append('leaving in play did not ask first')

    # Full screen by its key, the keyboard locked: Ctrl+W is CTRL held (the
    # beeper clicks) and a W thrown away.
    browser.evaluate(bt.COUNT_CLICKS)
    bt.press(browser, 'KeyF', 'F', 70, modifiers=2 | 8)
    browser.wait_for('!!document.fullscreenElement', 'full screen')
    if browser.evaluate('!!(navigator.keyboard && navigator.keyboard.lock)'):
        browser.wait_for('Module.zomoKeyboardLocked === true', 'the keyboard locked')
    else:
        failures.append('this Chromium has no navigator.keyboard.lock()')
    said = len(browser.evaluate('Module.zomoSaid'))
    bt.hold(browser, bt.CTRL, True)
    bt.press(browser, 'KeyW', 'w', 87, modifiers=2)
    browser.wait_for('window.zomoClicks >= 3 && Module.zomoKeysQueued() === 0', 'clicks of Ctrl+W')
    bt.hold(browser, bt.CTRL, False)
    browser.wait_for(bt.IDLE, 'the game after Ctrl+W')
    words = browser.evaluate('Module.zomoSaid')[said:]
    if words or 'ＥＲＲＯＲ' in bt.row_text(browser, 25):
        failures.append('Ctrl+W in full screen did more than click: %r' % words)
    bt.press(browser, 'KeyF', 'F', 70, modifiers=2 | 8)
    browser.wait_for('!document.fullscreenElement && Module.zomoKeyboardLocked === false', 'full screen left')
    # The game ended (ESC, RETURN): leaving asks no more.
    bt.press(browser, 'Escape', 'Escape', 27)
    browser.wait_for(bt.IDLE, 'the quit dialog')
    bt.press(browser, 'Enter', 'Enter', 13)
    browser.wait_for('!document.getElementById("ended").hidden', 'the end of the game')
    if leaves(browser, 'after the end'):
        failures.append('leaving after the game ended asked first')


# Windows key codes of the main keys the tests strike.
VK = {'F12': 123, 'Semicolon': 186, 'Equal': 187, 'Comma': 188, 'Minus': 189, 'Period': 190, 'Slash': 191, 'Quote': 222}


def vk_of(code):
    if code.startswith('Key') or code.startswith('Digit'):
        return ord(code[-1])
    return VK[code]


# The notebook layouts' rows 2 to 5: each cell's key by its place, and what
# it types plain and with SHIFT on a US and on a JIS keyboard.
NOTEBOOK = (
    (5, 'Digit7', '7&', "7'"), (6, 'Digit8', '8*', '8('), (7, 'Digit9', '9(', '9)'), (8, 'Digit0', '0)', '00'),
    (9, 'KeyU', 'uU', 'uU'), (10, 'KeyI', 'iI', 'iI'), (11, 'KeyO', 'oO', 'oO'), (12, 'KeyP', 'pP', 'pP'),
    (13, 'KeyJ', 'jJ', 'jJ'), (14, 'KeyK', 'kK', 'kK'), (15, 'KeyL', 'lL', 'lL'), (16, 'Semicolon', ';:', ';+'),
    (17, 'KeyM', 'mM', 'mM'), (18, 'Comma', ',<', ',<'), (19, 'Period', '.>', '.>'), (20, 'Slash', '/?', '/?'),
)
# `=` on each keyboard: the key, what it types, SHIFT held.
EQUALS = {'US': ('Equal', '=', False), 'JIS': ('Minus', '=', True)}
# An AZERTY keyboard: in the desktop layout `=` and the key at the JIS `,`
# key's place (its keycap `;`) pick cells 16 and 18, `è` on the key of 7
# cell 5; after N the keys at the notebook places (7, M at ;'s, `,` at M's,
# `!` at /'s) their cells with and without SHIFT.
AZERTY = (
    ('desktop', 16, 'Equal', '=', False), ('desktop', 18, 'Comma', ';', False),
    ('desktop', 5, 'Digit7', 'è', False),
    ('notebook', 5, 'Digit7', 'è', False), ('notebook', 5, 'Digit7', '7', True),
    ('notebook', 16, 'Semicolon', 'm', False), ('notebook', 16, 'Semicolon', 'M', True),
    ('notebook', 17, 'KeyM', ',', False), ('notebook', 17, 'KeyM', '?', True),
    ('notebook', 20, 'Slash', '!', False), ('notebook', 20, 'Slash', '§', True),
)


def strike(browser, code, key, shift=False):
    if shift:
        bt.hold(browser, bt.SHIFT, True)
    bt.press(browser, code, key, vk_of(code), modifiers=8 if shift else 0)
    browser.wait_for('Module.zomoKeysQueued() === 0 && ' + bt.IDLE, 'the key %s (%s)' % (code, key))
    if shift:
        bt.hold(browser, bt.SHIFT, False)


def picks(browser, cell, code, key, shift, keyboard, failures):
    """The key picks the piece on the cell: the piece named, its anchor picked."""
    said = len(browser.evaluate('Module.zomoSaid'))
    strike(browser, code, key, shift)
    words = browser.evaluate('Module.zomoSaid')[said:]
    anchor = browser.evaluate('Module._zomo_picked_anchor()')
    if anchor != bt.COURSE_1_ANCHORS[cell - 1] or not words or words[-1].strip() == '':
        failures.append('%s %s%s (%r) picked %r, saying %r, not cell %d' % (
            keyboard, 'SHIFT+' if shift else '', code, key, anchor, words, cell))


def keyboards(browser, page, failures):
    for keyboard in ('US', 'JIS'):
        bt.open_page(browser, page)
        for key in ('1', 'RETURN'):
            bt.press(browser, *bt.key_of(key))
        browser.wait_for(bt.IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'course 1')
        code, key, shift = EQUALS[keyboard]
        picks(browser, 16, code, key, shift, keyboard, failures)
        strike(browser, 'KeyN', 'n')  # the notebook layout, F5 at its top left
        for cell, code, us, jis in NOTEBOOK:
            typed = us if keyboard == 'US' else jis
            picks(browser, cell, code, typed[0], False, keyboard, failures)
            picks(browser, cell, code, typed[1], True, keyboard, failures)
        # The kana lock: its lamp lit and told; the key at cell 5's place
        # types ﾔ, with SHIFT ｬ, both cell 5.
        strike(browser, 'F12', 'F12')
        lamp = browser.evaluate('[document.getElementById("kanaLamp").className, '
                                'document.getElementById("kanaWords").textContent]')
        if 'on' not in lamp[0].split() or 'on' not in lamp[1].lower():
            failures.append('%s: the kana lock on shows %r' % (keyboard, lamp))
        picks(browser, 8, 'Digit0', '0', False, keyboard, failures)
        picks(browser, 5, 'Digit7', '7', False, keyboard, failures)
        picks(browser, 8, 'Digit0', '0', True, keyboard, failures)
        picks(browser, 5, 'Digit7', us[1] if keyboard == 'US' else "'", True, keyboard, failures)
        strike(browser, 'F12', 'F12')
        lamp = browser.evaluate('[document.getElementById("kanaLamp").className, '
                                'document.getElementById("kanaWords").textContent]')
        if 'on' in lamp[0].split() or 'off' not in lamp[1].lower():
            failures.append('%s: the kana lock off shows %r' % (keyboard, lamp))
    bt.open_page(browser, page)
    for key in ('1', 'RETURN'):
        bt.press(browser, *bt.key_of(key))
    browser.wait_for(bt.IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'course 1')
    layout = 'desktop'
    for where, cell, code, key, shift in AZERTY:
        if where != layout:
            strike(browser, 'KeyN', 'n')
            layout = where
        picks(browser, cell, code, key, shift, 'AZERTY', failures)


# The page's own links: what each starts, and the layout note the last row
# shows once play starts ('' for the desktop layout's, which has none).
ADDRESSES = (
    ('?3', 3, ''), ('?3+/F6', 3, 'ノートパソコン用２  左上角＝Ｆ６'),
    ('?/F5', None, 'ノートパソコン用１  左上角＝Ｆ５'), ('?', None, ''),
)


def addresses(browser, page, failures):
    """Each of the page's command-line links, followed: a course started at
    once, or course selection and then play in the layout it names."""
    for query, course, note in ADDRESSES + (('?/F6+4', None, 'ノートパソコン用２  左上角＝Ｆ６'),):
        bt.open_page(browser, page)
        href = browser.evaluate('[...document.querySelectorAll("#address a")].filter(a => a.getAttribute("href") '
                                '=== %s).map(a => a.href)[0] || null' % json.dumps(query))
        if query != '?/F6+4' and href is None:
            failures.append('the page has no link %s' % query)
            continue
        # The switch before the course: the course's 4 is passed over.
        bt.open_page(browser, href or page + query)
        top = bt.row_text(browser, 3)
        if course:
            browser.wait_for('Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'play at once by ' + query)
            if 'チャレンジ%s' % chr(ord('０') + course) not in top or '移動回数０' not in top:
                failures.append('%s: row 3 reads %r, not course %d in play' % (query, top, course))
        else:
            last = bt.row_text(browser, 25)
            if 'チャレンジ１' not in top or 'チャレンジコースを選ぶ' not in last:
                failures.append('%s: rows 3 and 25 read %r, %r, not course selection' % (query, top, last))
            bt.press(browser, *bt.key_of('RETURN'))
            browser.wait_for(bt.IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'play after ' + query)
        last = bt.row_text(browser, 25)
        if 'ＰＬＡＹ' not in last or (note and note not in last) or (not note and 'ノートパソコン' in last):
            failures.append('%s: the last row reads %r in play, not the note %r' % (query, last, note))


GUIDE = '''(() => {
    const box = document.getElementById('guide');
    const button = document.getElementById('guideLanguage');
    return {shown: Module.zomoGuideShown(), lang: box.lang, hidden: box.hidden,
            title: (box.querySelector('h2') || {}).textContent,
            parts: [...box.querySelectorAll('section')].map(p => [p.dataset.name, p.lang]),
            maps: [...box.querySelectorAll('figure.map')].map(f => [...f.querySelectorAll('td')].map(t => t.textContent)),
            inUse: [...box.querySelectorAll('figure.map.inUse')].map(f => Number(f.dataset.layout)),
            button: button ? [button.textContent, button.lang] : null};
})()'''


def guide_faults(got, want, language):
    """What differs between the guide on the page and the guide module's."""
    faults = []
    if got['shown'] != language or got['lang'] != language or got['hidden']:
        faults.append('the guide shows %r (lang %r, hidden %r), not %s' % (got['shown'], got['lang'], got['hidden'],
                                                                            language))
    if got['title'] != want['title']:
        faults.append('the guide\'s title is %r, not %r' % (got['title'], want['title']))
    parts = [[s['name'], language] for s in want['sections'] if s['onScreen']]
    if got['parts'] != parts:
        faults.append('the guide\'s parts are %r, not %r' % (got['parts'], parts))
    if got['maps'] != [m['keys'] for m in want['maps']]:
        faults.append('the guide\'s maps are %r, not the guide module\'s' % got['maps'])
    if got['button'] != [want['otherLanguage'], 'ja' if language == 'en' else 'en']:
        faults.append('the language switch reads %r' % got['button'])
    return faults


def guide(browser, page, web, failures):
    """The guide under the screen, by the browser's language, as the guide
    module wrote it; the map in use marked and moved by N; the switch, kept."""
    want = {language: json.load(open(os.path.join(web, 'guide', language + '.json'), encoding='utf-8'))
            for language in ('en', 'ja')}
    for language in ('ja', 'en'):
        bt.open_page(browser, page + '?1', language_override(browser, language))
        browser.wait_for('Module.zomoGuideShown() !== null', 'the guide')
        failures.extend(language + ': ' + f for f in guide_faults(browser.evaluate(GUIDE), want[language], language))
    # Course 1 in play in the desktop layout; N moves the mark to the next.
    browser.wait_for(bt.IDLE + ' && Module.zomoSaid.includes("ﾌﾟﾚｲ")', 'course 1')
    browser.evaluate('Module.zomoMarkLayout()')
    if browser.evaluate(GUIDE)['inUse'] != [0]:
        failures.append('in the desktop layout the guide marks %r' % browser.evaluate(GUIDE)['inUse'])
    strike(browser, 'KeyN', 'n')
    browser.wait_for('(() => { const f = document.querySelectorAll("#guide figure.map.inUse");'
                     ' return f.length === 1 && f[0].dataset.layout === "1"; })()', 'the F5 map marked after N')
    # The switch: Japanese, and so on the next visit.
    browser.evaluate('document.getElementById("guideLanguage").click()')
    failures.extend('switched: ' + f for f in guide_faults(browser.evaluate(GUIDE), want['ja'], 'ja'))
    bt.open_page(browser, page, language_override(browser, 'en'))
    browser.wait_for('Module.zomoGuideShown() !== null', 'the guide')
    if browser.evaluate('Module.zomoGuideShown()') != 'ja':
        failures.append('the switch to Japanese was not kept')
    browser.evaluate('localStorage.removeItem("zomoGuideLanguage")')


def narrow_window(browser, page, shots, failures):
    """The whole screen inside a 400 px wide desktop window."""
    bt.open_page(browser, page, (('Emulation.setDeviceMetricsOverride',
                                  {'width': 400, 'height': 700, 'deviceScaleFactor': 1, 'mobile': False}),))
    box = browser.evaluate('''(() => {
        const r = document.getElementById('screen').getBoundingClientRect(), d = document.documentElement;
        return {left: r.left, right: r.right, width: r.width, height: r.height,
                client: d.clientWidth, scroll: d.scrollWidth};
    })()''')
    if box['left'] < 0 or box['right'] > box['client'] or box['scroll'] > box['client'] or box['width'] < 300:
        failures.append('in a 400 px window the screen stands at %r' % box)
    if abs(box['height'] * 640 - box['width'] * 400) > 640:
        failures.append('in a 400 px window the screen is out of shape: %r' % box)
    if shots:
        bt.shot(browser, os.path.join(shots, 'narrow-400.png'))
