// Touch play for the web page: a tap on a cell of the box strikes that
// cell's key, a swipe slides the picked piece with the arrow of its
// direction (picking the piece under the swipe's start first when another
// one is picked), and the keys a player needs besides (ESC, TAB, RETURN,
// SPACE, SHIFT+SPACE, the course digits, the arrows) are buttons under the
// screen.  The buttons show on a touch screen only: at once where the
// pointer is coarse, else from the first touch.  Keys go through web.js's
// queue (Module.zomoKey); the box's cells and keys come from the program
// (touch.cpp).  Put after web.js (--pre-js).
(function () {
  'use strict';
  var Width = 640, Height = 400, CellWidth = 8, CellHeight = 16;
  var StateShift = 0x01;
  var LookUpScan = 0xFF;  // a main key, found by the character it types
  var ArrowUp = 0x3A, ArrowLeft = 0x3B, ArrowRight = 0x3C, ArrowDown = 0x3D;
  // A touch that moves less than this many dots is a tap (a box cell is 64
  // dots square).
  var TapDots = 16;

  // The buttons: label, scan code, character, key-state bits held.
  var Space = [0x34, 0x20];
  var buttons = [
    ['ESC', 0x00, 0x1B], ['TAB', 0x0F, 0x09], ['RETURN', 0x1C, 0x0D], ['SPACE', Space[0], Space[1]],
    ['SHIFT+SPACE', Space[0], Space[1], StateShift],
    ['1', LookUpScan, 0x31], ['2', LookUpScan, 0x32], ['3', LookUpScan, 0x33], ['4', LookUpScan, 0x34],
    ['5', LookUpScan, 0x35],
    ['←', ArrowLeft, 0], ['↑', ArrowUp, 0], ['↓', ArrowDown, 0], ['→', ArrowRight, 0]
  ];
  var canvas, start = null;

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

  function strikeCell(cell) {
    var key = Module._zomo_cell_key(cell);
    if (key >= 0) strike(key >> 8, key & 0xFF, 0);
  }

  // The dot of the 640 x 400 screen under a touch.
  function dotOf(touch) {
    var r = canvas.getBoundingClientRect();
    return { x: (touch.clientX - r.left) * Width / r.width, y: (touch.clientY - r.top) * Height / r.height };
  }

  function boxCellAt(dot) {
    if (dot.x < 0 || dot.y < 0 || dot.x >= Width || dot.y >= Height) return 0;
    return Module._zomo_box_cell(Math.floor(dot.x / CellWidth) + 1, Math.floor(dot.y / CellHeight) + 1);
  }

  function onTouchStart(event) {
    event.preventDefault();
    if (event.touches.length !== 1) { start = null; return; }
    start = dotOf(event.touches[0]);
  }

  function onTouchEnd(event) {
    event.preventDefault();
    if (!start || event.changedTouches.length !== 1) return;
    var from = start, to = dotOf(event.changedTouches[0]);
    start = null;
    var dx = to.x - from.x, dy = to.y - from.y;
    var cell = boxCellAt(from);
    if (Math.max(Math.abs(dx), Math.abs(dy)) < TapDots) {
      if (cell) strikeCell(cell);
      return;
    }
    var arrow = Math.abs(dx) >= Math.abs(dy) ? (dx > 0 ? ArrowRight : ArrowLeft) : (dy > 0 ? ArrowDown : ArrowUp);
    // The game's pick is known for sure only once it has taken every key.
    if (cell && (Module.zomoKeysQueued() > 0 || Module._zomo_piece_anchor(cell) !== Module._zomo_picked_anchor())) {
      strikeCell(cell);
    }
    strike(arrow, 0, 0);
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
        strike(b[1], b[2], b[3] || 0);
      });
      row.appendChild(button);
    });
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showButtons();
    window.addEventListener('touchstart', showButtons, { passive: true, capture: true });
  });
})();
