// SPDX-License-Identifier: MIT
// The guide under the screen: how to play, the cell maps and the rest, as
// the guide module writes it (guide/en.json, guide/ja.json, from zomo-guide
// at build time), in English or Japanese as the browser prefers
// (Module.zomoLanguage, from navigator.languages), each part marked with its
// language, and a button that switches to the other (remembered).  The map
// of the key layout in force is marked (Module._zomo_layout_in_force, asked
// after each key let go and when play begins).  Put in index.js (--pre-js).
(function () {
  'use strict';
  var guides = {}, shown = null, inUse = 0, box = null;

  function element(tag, text, className) {
    var e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  // A map: the 4 x 5 box with each cell's key on it.
  function drawMap(map, guide) {
    var figure = element('figure', undefined, 'map');
    figure.dataset.layout = map.layout;
    var caption = element('figcaption', map.title);
    var mark = element('span', ' (' + guide.inUse + ')', 'inUse');
    caption.appendChild(mark);
    figure.appendChild(caption);
    var table = element('table');
    for (var row = 0; row < 5; ++row) {
      var tr = element('tr');
      for (var column = 0; column < 4; ++column) tr.appendChild(element('td', map.keys[row * 4 + column]));
      table.appendChild(tr);
    }
    figure.appendChild(table);
    return figure;
  }

  function draw(language) {
    var guide = guides[language];
    if (!guide || !box) return;
    shown = language;
    box.textContent = '';
    box.lang = guide.language;
    var head = element('div', undefined, 'guideHead');
    head.appendChild(element('h2', guide.title));
    var other = language === 'en' ? 'ja' : 'en';
    var button = element('button', guide.otherLanguage);
    button.type = 'button';
    button.id = 'guideLanguage';
    button.lang = other;
    button.tabIndex = -1;
    button.disabled = !guides[other];
    button.addEventListener('click', function () {
      try { localStorage.setItem('zomoGuideLanguage', other); } catch (e) { /* not kept */ }
      draw(other);
    });
    head.appendChild(button);
    box.appendChild(head);
    guide.sections.forEach(function (section) {
      if (!section.onScreen) return;
      var part = element('section');
      part.lang = guide.language;
      part.dataset.name = section.name;
      part.appendChild(element('h3', section.title));
      var list = null;
      section.items.forEach(function (item) {
        if (!item.key) { part.appendChild(element('p', item.text)); list = null; return; }
        if (!list) { list = element('dl'); part.appendChild(list); }
        list.appendChild(element('dt', item.key));
        list.appendChild(element('dd', item.text));
      });
      if (section.map) {
        var maps = element('div', undefined, 'maps');
        guide.maps.forEach(function (map) { maps.appendChild(drawMap(map, guide)); });
        part.appendChild(maps);
      }
      box.appendChild(part);
    });
    mark();
    box.hidden = false;
  }

  // The map of the layout in force marked (the last known while the game
  // is out of play).
  function mark() {
    if (Module.calledRun && Module._zomo_layout_in_force) {
      var layout = Module._zomo_layout_in_force();
      if (layout >= 0) inUse = layout;
    }
    if (!box) return;
    Array.prototype.forEach.call(box.querySelectorAll('figure.map'), function (figure) {
      figure.classList.toggle('inUse', Number(figure.dataset.layout) === inUse);
    });
  }

  function load(language) {
    return fetch('guide/' + language + '.json').then(function (r) {
      if (!r.ok) throw new Error(r.status);
      return r.json();
    }).then(function (guide) { guides[language] = guide; }).catch(function () { /* that language left out */ });
  }

  function start() {
    box = document.getElementById('guide');
    if (!box) return;
    var wanted = Module.zomoLanguage === 'ja' ? 'ja' : 'en';
    try { wanted = localStorage.getItem('zomoGuideLanguage') || wanted; } catch (e) { /* not kept */ }
    Promise.all([load('en'), load('ja')]).then(function () {
      draw(guides[wanted] ? wanted : guides.en ? 'en' : 'ja');
    });
    // A key let go may have changed the layout (N) or started play: the
    // game takes it a moment later.
    document.addEventListener('keyup', function () { setTimeout(mark, 100); }, true);
    document.addEventListener('pointerup', function () { setTimeout(mark, 100); }, true);
  }

  Module.zomoGuideShown = function () { return shown; };
  Module.zomoMarkLayout = mark;
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
