// SPDX-License-Identifier: MIT
// The page's side of the web front end (main.cpp): the canvas, the key
// queue that the game's waits resume on, the kana lock's lamp, full screen,
// and the page shown when the game has ended (the words: words.js).  Put
// in front of the program's own script (--pre-js).  The machine's facts (the screen's size,
// the PC-98 scan codes, the pad's order, the key-state bits, the kinds of
// queued event) come from the program (Module._zomo_facts) once its runtime
// is up.
(function () {
  'use strict';
  var facts = null, named = null;
  var Width, Height, StateShift, StateCaps, StateKana, StateGrph, StateCtrl, KeyStruck, StateOnly, MainKey;

  // The main keyboard by place (KeyboardEvent.code names a key by its place
  // on a US keyboard): the JIS keycap's character at each place, '' for a
  // main key with no place on the JIS keyboard.  The program strikes the JIS
  // key there, with the character on the key's keycap (web_keys.h).
  var places = {
    Minus: '-', Equal: '^', IntlYen: '\\', BracketLeft: '@', BracketRight: '[', Semicolon: ';', Quote: ':',
    Backslash: ']', Comma: ',', Period: '.', Slash: '/', IntlRo: '_', Backquote: '', IntlBackslash: ''
  };
  for (var d = 0; d <= 9; ++d) places['Digit' + d] = String(d);
  'abcdefghijklmnopqrstuvwxyz'.split('').forEach(function (l) { places['Key' + l.toUpperCase()] = l; });

  // The PC-98 keys that are not typed characters, by KeyboardEvent.code:
  // the key's name among the program's scan codes, and the character it
  // types.
  var keyNames = {
    Escape: ['Esc', 0x1B], Backspace: ['Backspace', 0x08], Tab: ['Tab', 0x09],
    Enter: ['Return', 0x0D], NumpadEnter: ['Return', 0x0D], Space: ['Space', 0x20],
    // ROLL UP brings the next page, as Page Down does.
    PageDown: ['RollUp', 0], PageUp: ['RollDown', 0], Insert: ['Ins', 0], Delete: ['Del', 0],
    ArrowUp: ['Up', 0], ArrowLeft: ['Left', 0], ArrowRight: ['Right', 0], ArrowDown: ['Down', 0],
    Home: ['HomeClr', 0], End: ['Help', 0], F11: ['Vf1', 0]
  };
  // The numeric pad's keys by the character each types; the program says
  // their order from the scan code PadMinus on.
  var padKeys = {
    NumpadSubtract: '-', NumpadDivide: '/', NumpadMultiply: '*', NumpadAdd: '+', NumpadEqual: '=',
    NumpadComma: ',', NumpadDecimal: '.'
  };
  for (var n = 0; n <= 9; ++n) padKeys['Numpad' + n] = String(n);

  // The facts, and from them the scan code and character of each named key.
  function takeFacts() {
    facts = JSON.parse(UTF8ToString(Module._zomo_facts()));
    Width = facts.screen.width;
    Height = facts.screen.height;
    var st = facts.state, ev = facts.event, scan = facts.scan;
    StateShift = st.Shift; StateCaps = st.Caps; StateKana = st.Kana; StateGrph = st.Grph; StateCtrl = st.Ctrl;
    KeyStruck = ev.KeyStruck; StateOnly = ev.StateOnly; MainKey = ev.MainKey;
    named = {};
    Object.keys(keyNames).forEach(function (code) { named[code] = [scan[keyNames[code][0]], keyNames[code][1]]; });
    Object.keys(padKeys).forEach(function (code) {
      var c = padKeys[code];
      named[code] = [scan.PadMinus + facts.pad.indexOf(c), c.charCodeAt(0)];
    });
    for (var f = 1; f <= 10; ++f) named['F' + f] = [scan.F1 + f - 1, 0];
  }

  var held = {};  // modifier keys down, by code
  var kanaLock = false;
  var inPlay = false, ended = false;
  var queue = [];
  var wakeGame = null, wakeTimer = null, waitingForInput = false;
  var canvas, context, picture;

  function keyState(event) {
    if (!facts) return 0;
    var s = 0;
    if (held.ShiftLeft || held.ShiftRight) s |= StateShift;
    if (event && event.getModifierState && event.getModifierState('CapsLock')) s |= StateCaps;
    if (kanaLock) s |= StateKana;
    if (held.AltLeft || held.AltRight) s |= StateGrph;
    if (held.ControlLeft || held.ControlRight) s |= StateCtrl;
    return s;
  }

  function wake() {
    if (wakeTimer !== null) { clearTimeout(wakeTimer); wakeTimer = null; }
    var w = wakeGame;
    wakeGame = null;
    waitingForInput = false;
    if (w) w();
  }

  function enqueue(kind, scan, character, state) {
    queue.push(kind << 24 | scan << 16 | character << 8 | state);
    if (wakeGame) wake();
  }

  // The printable ASCII character a key typed, or 0 (a dead key, a letter
  // of another script, a character a modifier such as GRPH changed).
  function typedBy(key) {
    return key && key.length === 1 && key.charCodeAt(0) < 0x7F && key.charCodeAt(0) >= 0x20 ? key.charCodeAt(0) : 0;
  }

  // The character on each main key's keycap, by KeyboardEvent.code: what
  // the key types with no modifier held, which the program's rule reads
  // whatever the modifiers (SHIFT applied as the JIS keyboard applies it).
  // With SHIFT held a key event says only what the key types with SHIFT,
  // so the page keeps what each key last typed without, and takes the
  // browser's keyboard map (navigator.keyboard, Chromium's) for a key not
  // yet seen so; 0 where neither knows.
  var keycaps = {};
  function learnKeycaps() {
    if (!navigator.keyboard || !navigator.keyboard.getLayoutMap) return;
    navigator.keyboard.getLayoutMap().then(function (map) {
      map.forEach(function (key, code) {
        if (!(code in keycaps)) keycaps[code] = typedBy(key);
      });
    }).catch(function () {});
  }
  function keycapOf(event) {
    var alone = !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey &&
                !(event.getModifierState && event.getModifierState('AltGraph'));
    if (alone) keycaps[event.code] = typedBy(event.key);
    if (!event.shiftKey && !(event.getModifierState && event.getModifierState('AltGraph'))) {
      return typedBy(event.key);
    }
    return keycaps[event.code] || 0;
  }

  var modifiers = { ShiftLeft: 1, ShiftRight: 1, ControlLeft: 1, ControlRight: 1, AltLeft: 1, AltRight: 1 };

  function onKeyDown(event) {
    if (!facts) return;  // the program is not running yet
    // Ctrl+Shift+L hands the keyboard back to the page; Ctrl+Shift+F plays
    // in full screen.
    if (event.code === 'KeyL' && event.ctrlKey && event.shiftKey) {
      event.preventDefault();
      held = {};
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      canvas.blur();
      return;
    }
    if (event.code === 'KeyF' && event.ctrlKey && event.shiftKey) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    // Ctrl+Shift with a request's letter asks for words (words.js), in order
    // with the keys before it; the game never sees it.
    var asked = Module.zomoRequestLetter(event);
    if (asked) {
      event.preventDefault();
      if (!event.repeat) enqueue(facts.event.WordsAsked, 0, asked, keyState(event));
      return;
    }
    event.preventDefault();
    if (modifiers[event.code]) {
      held[event.code] = true;
      enqueue(StateOnly, 0, 0, keyState(event));
      return;
    }
    if (event.code === 'F12' || event.code === 'KanaMode') {
      if (!event.repeat) { setKanaLock(!kanaLock); enqueue(StateOnly, 0, 0, keyState(event)); }
      return;
    }
    var state = keyState(event);
    var key = named[event.code];
    if (key) { enqueue(KeyStruck, key[0], key[1], state); return; }
    mainKey(event, state);
  }

  // A main key: its place and its keycap, for the program's rule.  A key
  // the page does not know by its place (a code of its own, none) is taken
  // as a key with no place, by the character it typed.
  function mainKey(event, state) {
    var place = places[event.code];
    var c = place === undefined ? typedBy(event.key) : keycapOf(event);
    if (place === undefined && !c) return;
    enqueue(MainKey, place ? place.charCodeAt(0) : 0, c, state);
  }

  // The kana lock's lamp beside the screen, and its change told to screen
  // readers.
  function setKanaLock(on) {
    kanaLock = on;
    document.getElementById('kanaLamp').classList.toggle('on', on);
    var words = document.getElementById('kanaWords');
    words.lang = Module.zomoLanguage;
    words.textContent = Module.zomoWords(on ? 'kanaOn' : 'kanaOff');
  }

  // Full screen, with every key the game's where the browser lets a page
  // lock the keyboard (Chromium): Ctrl+W, Ctrl+T and the like then reach
  // the game as CTRL combinations; holding Esc leaves full screen.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
      return;
    }
    var page = document.getElementById('page');
    if (!page.requestFullscreen) return;
    page.requestFullscreen().then(function () {
      canvas.focus();
      if (navigator.keyboard && navigator.keyboard.lock) {
        return navigator.keyboard.lock().then(function () { Module.zomoKeyboardLocked = true; });
      }
    }).catch(function (e) { console.warn('zomo: no full screen: ' + e); });
  }
  function onFullScreenChange() {
    if (!document.fullscreenElement) {
      Module.zomoKeyboardLocked = false;
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    }
    fit();
  }

  function onKeyUp(event) {
    if (!facts || !modifiers[event.code]) return;
    event.preventDefault();
    delete held[event.code];
    enqueue(StateOnly, 0, 0, keyState(event));
  }

  // The canvas drawn at the largest whole number of device pixels per dot
  // that fits the window.
  // On a touch screen (Module.zomoTouch) the canvas fills the width instead,
  // since a whole factor can leave a phone's box too small to tap; and so it
  // does in a window narrower than one device pixel a dot, so that no part
  // of the screen is out of reach.
  function fit() {
    if (!facts) return;  // drawn when the page is set up
    var ratio = window.devicePixelRatio || 1;
    var room = 56;
    ['help', 'settings', 'touchKeys', 'lamps', 'notice'].forEach(function (id) {
      var e = document.getElementById(id);
      if (e) room += e.offsetHeight;
    });
    // The viewport without scroll bars, and on a phone without the page's
    // overflow, which widens innerWidth.
    var root = document.documentElement;
    var wide = root.clientWidth * ratio / Width;
    var fits = Math.min(wide, (root.clientHeight - room) * ratio / Height);
    var scale = Module.zomoTouch ? Math.max(fits, 0.5 * ratio) : wide < 1 ? wide : Math.max(1, Math.floor(fits));
    canvas.style.width = (Width * scale / ratio) + 'px';
    canvas.style.height = (Height * scale / ratio) + 'px';
    document.getElementById('lamps').style.width = canvas.style.width;
  }

  Module.zomoDraw = function (rgba, x, y, width, height) {
    var heap = Module.HEAPU8, data = picture.data;
    for (var row = y; row < y + height; ++row) {
      var from = rgba + row * Width * 4 + x * 4;
      data.set(heap.subarray(from, from + width * 4), row * Width * 4 + x * 4);
    }
    context.putImageData(picture, 0, 0, x, y, width, height);
  };

  Module.zomoWait = function (timeoutMs, forInput, wakeUp) {
    wakeGame = wakeUp;
    waitingForInput = forInput;
    if (timeoutMs >= 0) wakeTimer = setTimeout(wake, timeoutMs);
  };

  // Whether the game has taken every key and waits for the next (for tests
  // that type at the game's pace).
  Module.zomoAwaitsKey = function () { return waitingForInput && queue.length === 0; };

  Module.zomoNextKey = function () { return queue.length ? queue.shift() : -1; };

  // For the touch screen's taps, swipes and buttons (touch.js).
  // A key struck, with these key-state bits held besides the keyboard's;
  // and the key state with them held, or (none given) the keyboard's alone.
  Module.zomoKey = function (scan, character, extra) {
    enqueue(KeyStruck, scan, character, keyState(null) | (extra || 0));
  };
  Module.zomoKeyState = function (extra) { enqueue(StateOnly, 0, 0, keyState(null) | (extra || 0)); };
  Module.zomoKeysQueued = function () { return queue.length; };
  Module.zomoFit = fit;
  Module.zomoInPlay = function () { inPlay = true; };
  // A line under the screen, in the page's language (the beeper's: no
  // sound), said once.
  Module.zomoNotice = function (text) {
    var notice = document.getElementById('notice');
    if (!notice.hidden) return;
    notice.lang = Module.zomoLanguage;
    notice.textContent = text;
    notice.hidden = false;
    fit();
  };

  Module.zomoEnded = function (code) {
    ended = true;
    canvas.removeEventListener('keydown', onKeyDown);
    canvas.removeEventListener('keyup', onKeyUp);
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
    document.title = document.title + ' (ended)';
    Module.zomoExitCode = code;
  };

  // Set up once the program's runtime is up (its facts can be asked), just
  // before the game starts.
  var initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (initialized) initialized();
    takeFacts();
    canvas = document.getElementById('screen');
    canvas.width = Width;
    canvas.height = Height;
    context = canvas.getContext('2d');
    picture = context.createImageData(Width, Height);
    canvas.addEventListener('keydown', onKeyDown);
    canvas.addEventListener('keyup', onKeyUp);
    // Keys let go while the page had no focus are never seen: let go of all.
    canvas.addEventListener('blur', function () { held = {}; enqueue(StateOnly, 0, 0, keyState(null)); });
    learnKeycaps();
    Module.zomoWordsSetUp(canvas);
    document.getElementById('again').addEventListener('click', function () { location.reload(); });
    var full = document.getElementById('fullScreen');
    full.textContent = Module.zomoWords('fullScreen') + ' (Ctrl+Shift+F)';
    full.lang = Module.zomoLanguage;
    full.addEventListener('click', toggleFullScreen);
    document.addEventListener('fullscreenchange', onFullScreenChange);
    // While a course is in play, leaving the page (Ctrl+W, a link, the
    // address bar) asks first.
    window.addEventListener('beforeunload', function (event) {
      if (!inPlay || ended) return;
      event.preventDefault();
      event.returnValue = '';
    });
    window.addEventListener('resize', fit);
    fit();
    canvas.focus();
  };
})();
