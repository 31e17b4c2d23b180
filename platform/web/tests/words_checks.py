# SPDX-License-Identifier: MIT
"""The page's words, in headless Chromium (run by browser_test.py):

- Ctrl+Shift+B reads the board into the live region, never reaching the
  game: course 1's board heard at its start and after its fewest moves,
  read back into a box, which is the start's box with the solver's moves
  made on it, the daughter then at the exit;
- the words' language from the browser's languages (English for en,
  Japanese for ja), and the switch, kept over a reload;
- fuller words as a setting kept over a reload: a slide says which piece
  went which way, after the game's own word, in one message;
- the live region or the page's voice, never both: the voice silent while
  the live region is on (the default), and the live region left alone once
  the voice is chosen.
"""
import re

import browser_test as bt
import page_checks as pc

CTRL_SHIFT = 2 | 8
SIZES = {'daughter': (2, 2), 'apprentice': (1, 1), 'empty': (1, 1)}
WAYS = {'R': (1, 0), 'L': (-1, 0), 'U': (0, -1), 'D': (0, 1)}


def heard_box(text):
    """The English board's words as a box: for each cell 1..20 (row by row
    from the top left) the name of what covers it and its anchor cell, and
    where the daughter was said to stand.  A string says what could not be
    read."""
    box, exit_words = {}, None
    for sentence in text.rstrip('\u00a0').split('. '):
        items = sentence.split(', ')
        name, size = items[0], None
        for word, s in ((' tall', (1, 2)), (' wide', (2, 1))):
            if name.endswith(word):
                name, size = name[:-len(word)], s
        size = size or SIZES.get(name)
        if size is None:
            return 'no size for %r' % items[0]
        rest = []
        for item in items[1:]:
            m = re.fullmatch(r'row (\d) column (\d)', item)
            if not m:
                rest.append(item)
                continue
            row, column = int(m.group(1)), int(m.group(2))
            anchor = (row - 1) * 4 + column
            for dy in range(size[1]):
                for dx in range(size[0]):
                    if column + dx > 4 or row + dy > 5:
                        return '%s at %s leaves the box' % (name, item)
                    cell = anchor + dy * 4 + dx
                    if cell in box:
                        return 'cell %d said twice' % cell
                    box[cell] = (name, anchor)
        if rest:
            if name != 'daughter' or exit_words is not None:
                return 'unread words %r' % rest
            exit_words = ', '.join(rest)
    if sorted(box) != list(range(1, 21)):
        return 'cells %r not said' % sorted(set(range(1, 21)) - set(box))
    return box, exit_words


def slid(box, move):
    """The box after the solver's move (the piece's anchor and its way)."""
    anchor, (dx, dy) = int(move[:-1]), WAYS[move[-1]]
    name = box[anchor][0]
    cells = [c for c, (n, a) in box.items() if a == anchor]
    moved = dict(box)
    for c in cells:
        moved[c] = ('empty', c)
    step = dx + 4 * dy
    for c in cells:
        moved[c + step] = (name, anchor + step)
    # Empty cells are each their own.
    return {c: (n, c if n == 'empty' else a) for c, (n, a) in moved.items()}


def said_since(browser, mark):
    return browser.evaluate('Module.zomoSaid')[mark:]


def ask_board(browser, what):
    """Ctrl+Shift+B, and the words it brought."""
    mark = len(browser.evaluate('Module.zomoSaid'))
    bt.press(browser, 'KeyB', 'B', 66, modifiers=CTRL_SHIFT)
    browser.wait_for('Module.zomoSaid.length > %d && Module.zomoKeysQueued() === 0 && %s' % (mark, bt.IDLE), what)
    region = browser.evaluate('document.getElementById("words").textContent')
    return said_since(browser, mark), region


def open_clean(browser, page, language):
    """A page in a browser of this language, nothing kept in its storage."""
    bt.open_page(browser, page, pc.language_override(browser, language), words=None)
    browser.evaluate('localStorage.clear()')
    bt.open_page(browser, page, pc.language_override(browser, language), words=None)


def start_course_1(browser, play_word):
    for key in ('1', 'RETURN'):
        bt.press(browser, *bt.key_of(key))
    browser.wait_for('%s && Module.zomoSaid.includes(%r)' % (bt.IDLE, play_word), 'course 1')


def board_read_back(browser, page, keys, slides, failures):
    open_clean(browser, page, 'en')
    start_course_1(browser, 'play')
    words, region = ask_board(browser, 'the board at the start')
    start = heard_box(words[-1]) if len(words) == 1 else 'the board came as %r' % words
    if isinstance(start, str):
        return failures.append('the board at the start: %s (%r)' % (start, words))
    box, at = start
    if box[2] != ('daughter', 2) or at != '3 rows above the exit':
        failures.append('course 1 begins with the daughter at %r, %r' % (box[2], at))
    if region.rstrip('\u00a0') != words[-1] or browser.evaluate('document.getElementById("words").lang') != 'en':
        failures.append('the live region holds %r, not the board in English' % region)
    # Nothing reached the game: no alarm, nothing said after the board.
    if 'ＥＲＲＯＲ' in bt.row_text(browser, 25) or said_since(browser, 0)[-1] != words[-1]:
        failures.append('Ctrl+Shift+B reached the game: %r, then %r' % (bt.row_text(browser, 25),
                                                                       said_since(browser, 0)[-1]))
    for name in keys:
        bt.press(browser, *bt.key_of(name))
        if name in '↑↓←→':
            browser.wait_for('Module.zomoKeysQueued() === 0 && ' + bt.IDLE, 'a slide')
    browser.wait_for('%s.includes("再挑戦") && %s' % ('UTF8ToString(Module._zomo_row_text(25))', bt.IDLE),
                     'the win')
    for move in slides:
        box = slid(box, move)
    words, region = ask_board(browser, 'the board after the fewest moves')
    won = heard_box(words[-1]) if len(words) == 1 else 'the board came as %r' % words
    if isinstance(won, str):
        return failures.append('the board after the win: %s (%r)' % (won, words))
    if won[0] != box or won[1] != 'at the exit':
        failures.append('the board heard after the win, %r (%r), is not the box the moves made, %r'
                        % (won[0], won[1], box))


def languages_and_settings(browser, page, failures):
    # The browser's language chooses; the switch, kept, overrides it.
    for language, play_word in (('ja', 'ﾌﾟﾚｲ'), ('en', 'play')):
        open_clean(browser, page, language)
        if browser.evaluate('Module.zomoWordsLanguage()') != language:
            failures.append('a browser in %s has words in %r' % (language, browser.evaluate('Module.zomoWordsLanguage()')))
        start_course_1(browser, play_word)
    browser.evaluate('''(() => { const s = document.getElementById("wordsLanguage");
                                 s.value = "ja"; s.dispatchEvent(new Event("change")); })()''')
    browser.evaluate('document.getElementById("fuller").click()')
    bt.open_page(browser, page, pc.language_override(browser, 'en'), words=None)
    kept = browser.evaluate('[document.getElementById("wordsLanguage").value, document.getElementById("fuller").checked]')
    if kept != ['ja', True]:
        failures.append('the switch and the fuller words were not kept over a reload: %r' % kept)
    start_course_1(browser, 'ﾌﾟﾚｲ')
    # Fuller words: course 1's apprentice at cell 17 (the pad's 0) slides
    # right into the empty cell 18.
    mark = len(browser.evaluate('Module.zomoSaid'))
    for key in ('0', '→'):
        bt.press(browser, *bt.key_of(key))
        browser.wait_for('Module.zomoKeysQueued() === 0 && ' + bt.IDLE, 'the key ' + key)
    words = said_since(browser, mark)
    if words[-1:] != ['ｲﾄﾞｰ、ｺｿﾞｰ ミギ'] or len(words) != 2:
        failures.append('a slide with fuller words said %r, not the apprentice\'s name and then '
                        '"ｲﾄﾞｰ、ｺｿﾞｰ ミギ" in one message' % words)

    # The voice or the live region.
    spoken = browser.evaluate('window.zomoSpoken')
    if spoken:
        failures.append('the voice spoke %r while the live region was on' % spoken[:4])
    browser.evaluate('document.getElementById("voice").click()')
    if browser.evaluate('document.getElementById("wordsOn").checked'):
        failures.append('the voice turned on, the live region stayed on')
    region = browser.evaluate('document.getElementById("words").textContent')
    words, _ = ask_board(browser, 'the board in the voice')
    spoken = browser.evaluate('window.zomoSpoken')
    if spoken[-1:] != words[-1:] or browser.evaluate('document.getElementById("words").textContent') != region:
        failures.append('with the voice chosen the voice spoke %r and the live region holds %r'
                        % (spoken[-1:], browser.evaluate('document.getElementById("words").textContent')))
    browser.evaluate('document.getElementById("wordsOn").click()')
    if browser.evaluate('document.getElementById("voice").checked'):
        failures.append('the live region turned on, the voice stayed on')
    browser.evaluate('localStorage.clear()')
