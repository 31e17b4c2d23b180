// SPDX-License-Identifier: MIT
// Touch play for the web page: the keys a player needs besides the box's
// (ESC, TAB, RETURN, SPACE, SHIFT+SPACE, the course digits, the arrows) are
// buttons under the screen, and every touch on the screen is handed to the
// program as the dots where it began and ended (Module._zomo_pointer): the
// pointer's rule there (platform/pointer.h) makes the taps and swipes into
// keys, which go into the queue here.  The buttons show on a touch screen only: at once where the pointer
// is coarse, else from the first touch.  Keys go through web.js's queue
// (Module.zomoKey); scan codes, key-state bits and the screen's size come
// from the program (Module._zomo_facts).  Put after web.js (--pre-js).
(function () {
  'use strict';
  var canvas, start = null, known = null;

  // The machine's facts, once the program runs.
  function facts() {
    if (!known) known = JSON.parse(UTF8ToString(Module._zomo_facts()));
    return known;
  }

  // The buttons: label, scan code by its name, character, SHIFT held.
  var buttons = [
    ['ESC', 'Esc', 0x1B], ['TAB', 'Tab', 0x09], ['RETURN', 'Return', 0x0D], ['SPACE', 'Space', 0x20],
    ['SHIFT+SPACE', 'Space', 0x20, true],
    ['1', 'LookUp', 0x31], ['2', 'LookUp', 0x32], ['3', 'LookUp', 0x33], ['4', 'LookUp', 0x34],
    ['5', 'LookUp', 0x35],
    ['←', 'Left', 0], ['↑', 'Up', 0], ['↓', 'Down', 0], ['→', 'Right', 0]
  ];

  // A modifier held for one key is let go once the game has taken the key
  // and waits again (or has ended), so that it saw the modifier with the key.
  function strike(scan, character, extra) {
    if (!extra) { Module.zomoKey(scan, character, 0); return; }
    Module.zomoKeyState(extra);
    Module.zomoKey(scan, character, extra);
    var letGo = function () {
      if (Module.zomoExitCode !== undefined) return;
      if (Module.zomoKeysQueued() === 0 && Module.zomoAwaitsKey()) Module.zomoKeyState();
      else setTimeout(letGo, 20);
    };
    setTimeout(letGo, 20);
  }

  // The dot of the screen under a touch (it may lie off the screen).
  function dotOf(touch) {
    var r = canvas.getBoundingClientRect(), screen = facts().screen;
    return { x: Math.floor((touch.clientX - r.left) * screen.width / r.width),
             y: Math.floor((touch.clientY - r.top) * screen.height / r.height) };
  }

  function onTouchStart(event) {
    event.preventDefault();
    if (!Module.calledRun || event.touches.length !== 1) { start = null; return; }
    start = dotOf(event.touches[0]);
  }

  function onTouchEnd(event) {
    event.preventDefault();
    if (!start || event.changedTouches.length !== 1) return;
    var from = start, to = dotOf(event.changedTouches[0]);
    start = null;
    var count = Module._zomo_pointer(from.x, from.y, to.x, to.y);
    for (var i = 0; i < count; ++i) {
      var key = Module._zomo_pointer_key(i);
      Module.zomoKey(key >> 8, key & 0xFF, 0);
    }
  }

  function showButtons() {
    if (Module.zomoTouch) return;
    Module.zomoTouch = true;
    document.body.classList.add('touch');
    document.getElementById('touchKeys').hidden = false;
    if (Module.zomoFit) Module.zomoFit();
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    canvas = document.getElementById('screen');
    canvas.addEventListener('touchstart', onTouchStart, { passive: false });
    canvas.addEventListener('touchend', onTouchEnd, { passive: false });
    canvas.addEventListener('touchmove', function (event) { event.preventDefault(); }, { passive: false });
    canvas.addEventListener('touchcancel', function () { start = null; });
    var row = document.getElementById('touchKeys');
    buttons.forEach(function (b) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = b[0];
      button.tabIndex = -1;
      button.addEventListener('click', function (event) {
        event.preventDefault();
        if (!Module.calledRun) return;
        var f = facts();
        strike(f.scan[b[1]], b[2], b[3] ? f.state.Shift : 0);
      });
      row.appendChild(button);
    });
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showButtons();
    window.addEventListener('touchstart', showButtons, { passive: true, capture: true });
  });
})();
