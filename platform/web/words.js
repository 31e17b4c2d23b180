// SPDX-License-Identifier: MIT
// The page's words (main.cpp hands them over through web_words.cpp): the
// live region that the user's screen reader reads, or the browser's own
// voice, never both, so that no word is said twice; the language the words
// are in, chosen from the browser's languages with a switch; the fuller
// words as a setting; and the keys that ask for words (Ctrl+Shift with a
// request's letter).  Every setting is kept in the page's storage.  Put in
// front of the program's own script (--pre-js), after web.js.
(function () {
  'use strict';
  var canvas = null;
  var requests = null;  // the letters that ask for words, from the program

  function stored(name) {
    try { return localStorage.getItem('zomo.' + name); } catch (e) { return null; }
  }
  function store(name, value) {
    try { localStorage.setItem('zomo.' + name, value); } catch (e) {}
  }

  // The live region is on unless turned off; the voice only when it was
  // turned on, and then the live region is off: a screen reader is likely
  // wherever the page is used without a choice made.
  function regionOn() { return stored('words') !== 'off'; }
  function voiceOn() { return stored('voice') === 'on' && !regionOn(); }

  // The language of the words: the one chosen with the switch, else the
  // first of the browser's languages that the game speaks, else English (a
  // voice that is not Japanese reads English words).
  function wordsLanguage() {
    var chosen = stored('lang');
    if (chosen === 'ja' || chosen === 'en') return chosen;
    var wanted = navigator.languages || [navigator.language || ''];
    for (var i = 0; i < wanted.length; ++i) {
      var l = String(wanted[i]).toLowerCase().split('-')[0];
      if (l === 'ja' || l === 'en') return l;
    }
    return 'en';
  }
  Module.zomoWordsLanguage = wordsLanguage;
  Module.zomoFullerWords = function () { return stored('fuller') === 'on'; };

  // The letter a key asks for words with (its character code), or 0: Ctrl
  // and Shift held, Alt and Meta not, and the letter on the keycap (or, on
  // a layout of no Latin letters, the key's place) one of the requests'.
  Module.zomoRequestLetter = function (event) {
    if (!event.ctrlKey || !event.shiftKey || event.altKey || event.metaKey) return 0;
    if (requests === null) requests = JSON.parse(UTF8ToString(Module._zomo_facts())).requests;
    var key = typeof event.key === 'string' && event.key.length === 1 ? event.key.toUpperCase() : '';
    var place = /^Key([A-Z])$/.exec(event.code || '');
    var letter = /^[A-Z]$/.test(key) ? key : /^[\x00-\x7F]$/.test(key) || !place ? '' : place[1];
    return letter && requests.indexOf(letter) >= 0 ? letter.charCodeAt(0) : 0;
  };

  // The words handed over, in order (for tests).
  var said = [];
  Module.zomoSaid = said;

  // text: for the live region (the game's word as it stands, with the
  // fuller or asked-for words after it); reading: what the voice is given
  // (the move count as it is read, イッカイ for 1ｶｲ).  cutsOff: the words
  // being said are cut off; otherwise they are let end first.
  Module.zomoSay = function (text, reading, cutsOff) {
    said.push(text);
    if (regionOn()) {
      // The same words again (ｲﾄﾞｰ after each slide) must still change the
      // region's text, or the screen reader says them once: Chromium reports
      // no change, and Orca drops a text that equals the last one.  A
      // no-break space after the repeat makes it differ (Orca trims it
      // before speaking); the next words, the same or not, go without it.
      var region = document.getElementById('words');
      region.lang = wordsLanguage();
      region.textContent = region.textContent === text ? text + '\u00A0' : text;
    }
    if (voiceOn() && window.speechSynthesis && window.SpeechSynthesisUtterance) speak(reading || text, cutsOff);
  };

  // The browser's voice.  Whatever it throws (a speech service that is
  // missing or broken) only silences those words: the game goes on.
  var voiceFailed = false;
  function speak(words, cutsOff) {
    try {
      var language = wordsLanguage();
      var u = new SpeechSynthesisUtterance(words);
      u.lang = language === 'ja' ? 'ja-JP' : 'en-US';
      var voice = voiceOf(language);
      if (voice) u.voice = voice;
      if (cutsOff !== false) speechSynthesis.cancel();
      speechSynthesis.speak(u);
    } catch (e) {
      voiceFault(e);
    }
  }
  // A voice of the language where the browser has one (else the language
  // alone chooses).
  function voiceOf(language) {
    try {
      var pattern = new RegExp('^' + language, 'i');
      return speechSynthesis.getVoices().filter(function (v) { return pattern.test(v.lang); })[0];
    } catch (e) {
      voiceFault(e);
      return undefined;
    }
  }
  function voiceFault(e) {
    if (!voiceFailed) console.warn('zomo: the browser\'s voice failed: ' + e);
    voiceFailed = true;
  }
  function stopVoice() {
    if (!window.speechSynthesis) return;
    try { speechSynthesis.cancel(); } catch (e) { voiceFault(e); }
  }

  // The settings under the screen: the live region and the voice (turning
  // one on turns the other off), fuller words, the words' language.
  function showSettings() {
    document.getElementById('wordsOn').checked = regionOn();
    document.getElementById('voice').checked = voiceOn();
    document.getElementById('fuller').checked = Module.zomoFullerWords();
    document.getElementById('wordsLanguage').value = wordsLanguage();
  }
  Module.zomoWordsSetUp = function (screen) {
    canvas = screen;
    var region = document.getElementById('wordsOn'), voice = document.getElementById('voice');
    region.addEventListener('change', function () {
      store('words', region.checked ? 'on' : 'off');
      if (region.checked) { store('voice', 'off'); stopVoice(); }
      showSettings();
      canvas.focus();
    });
    voice.addEventListener('change', function () {
      store('voice', voice.checked ? 'on' : 'off');
      if (voice.checked) store('words', 'off'); else stopVoice();
      showSettings();
      canvas.focus();
    });
    var fuller = document.getElementById('fuller');
    fuller.addEventListener('change', function () {
      store('fuller', fuller.checked ? 'on' : 'off');
      canvas.focus();
    });
    var language = document.getElementById('wordsLanguage');
    language.addEventListener('change', function () {
      store('lang', language.value);
      stopVoice();
      canvas.focus();
    });
    showSettings();
  };
})();
