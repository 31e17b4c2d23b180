// SPDX-License-Identifier: MIT
// The page's side of the beeper (web_audio.cpp): the tone changes the game
// stamps go to an AudioWorklet node (beeper_worklet.js) on the browser's
// audio thread, which renders them with the PC-98 model's own synthesizer
// (beeper.wasm).  Put in front of the program's own script (--pre-js).
//
// Browsers let a page sound only from a user activation on: a key (not ESC,
// nor a modifier alone), a click or a touch.  The audio context is made,
// and woken, only in one, and at most once each: a change never asks the
// browser for sound it would refuse (each refusal is a warning in the
// console).  Until then the changes wait here, the last two seconds of
// them, so that a tune made just before the first such key (the quit
// dialog's sweep after ESC as the first key) is still heard, at once and
// whole.  The game plays on with the same timing whether or not it sounds.
//
// A silent audio context still costs the browser a few per cent of a core,
// so after a short quiet the worklet says so and the page suspends it; the
// next key wakes it as the key goes down, before the game has read it, and
// a tune that comes without a key wakes it too.  Without a working beeper
// (beeper.wasm or beeper_worklet.js missing or damaged) the context is
// closed and the page says once that there is no sound.
(function () {
  'use strict';
  var Rate = 48000;
  // The game's samples a change waiting for the worklet is kept for.
  var KeptSamples = 2 * Rate;
  // Seconds of quiet after which the audio sleeps.
  var QuietSeconds = 2;

  var audio = null;    // the AudioContext, from the first user activation on
  var port = null;     // the worklet node's, once it runs
  var broken = false;  // no beeper: no sound for the rest of the run
  var waking = null;   // a resume() under way
  var pending = [];    // changes made before the worklet ran
  var posted = 0;      // changes posted to the worklet
  var wasm = null;     // beeper.wasm, fetched and compiled with the page

  // What the worklet reported at the start of each tune, with the page's
  // time of the report (for the latency benchmark), the last ones kept.
  var starts = [];
  Module.zomoBeeperStarts = starts;

  function fetchWasm() {
    if (!wasm) {
      wasm = fetch('beeper.wasm').then(function (r) {
        if (!r.ok) throw new Error('beeper.wasm: ' + r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then(function (bytes) {
        // Compiled here too, so that a damaged file is found on this thread,
        // where it can be answered, not thrown on the audio thread.
        return WebAssembly.compile(bytes).then(function () { return bytes; }, function (e) {
          throw new Error('beeper.wasm: ' + e);
        });
      });
    }
    return wasm;
  }

  // Whether the browser would let the page sound now: in a user
  // activation, or once the page has had one (a sleeping context may then
  // be woken).  Browsers without the API are simply asked.
  function activated(sticky) {
    var u = navigator.userActivation;
    if (!u) return true;
    return sticky ? u.hasBeenActive : u.isActive;
  }

  // No beeper: the context goes, and the page says so once.
  function giveUp(file, reason) {
    if (broken) return;
    broken = true;
    port = null;
    pending = [];
    console.warn('zomo: no beeper: ' + reason);
    if (audio) audio.close().catch(function () {});
    if (Module.zomoNotice) Module.zomoNotice(Module.zomoWords('noSound', { file: file }));
  }

  function wake() {
    if (broken || !audio || audio.state !== 'suspended' || waking) return;
    waking = audio.resume().then(function () { waking = null; }, function () { waking = null; });
  }

  // A key, click or touch: the first that activates the page makes the
  // audio context; later ones wake it.
  function onInput() {
    if (broken) return;
    if (audio) { wake(); return; }
    if (!activated(false)) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) return;
    try {
      // The smallest device buffer the browser allows: it stands between
      // every key and its sound.
      audio = new Context({ sampleRate: Rate, latencyHint: 0 });
    } catch (e) {
      audio = null;
      return;  // no sound on this machine: the game goes on silently
    }
    var worklet = audio.audioWorklet.addModule('beeper_worklet.js').catch(function (e) {
      throw { file: 'beeper_worklet.js', reason: 'beeper_worklet.js: ' + e };
    });
    var bytes = fetchWasm().catch(function (e) { throw { file: 'beeper.wasm', reason: String(e.message || e) }; });
    Promise.all([worklet, bytes]).then(function (loaded) {
      if (broken) return;
      var node;
      try {
        node = new AudioWorkletNode(audio, 'zomo-beeper', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
          processorOptions: {
            wasm: loaded[1],
            // The device buffer the browser renders at one go.
            burstFrames: Math.round((audio.baseLatency || 0) * Rate),
            quietSeconds: Module.zomoBeeperQuietSeconds || QuietSeconds
          }
        });
      } catch (e) {
        throw { file: 'beeper_worklet.js', reason: 'beeper_worklet.js: ' + e };
      }
      node.onprocessorerror = function () { giveUp('beeper_worklet.js', 'the beeper stopped on the audio thread'); };
      node.port.onmessage = onReport;
      node.connect(audio.destination);
      port = node.port;
      post(pending);
      pending = [];
    }).catch(function (e) {
      giveUp(e.file || 'beeper_worklet.js', e.reason || String(e));
    });
  }

  function onReport(event) {
    var figures = event.data;
    figures.pageMs = performance.now();
    if (figures.kind === 'broken') {
      giveUp('beeper.wasm', figures.reason);
    } else if (figures.kind === 'quiet') {
      // The audio sleeps, unless a change is on its way.
      if (figures.received === posted && audio.state === 'running' && !waking) {
        var at = posted;
        audio.suspend().then(function () { if (posted !== at) wake(); });
      }
    } else if (figures.kind === 'report') {
      var answer = asked;
      asked = [];
      answer.forEach(function (resolve) { resolve(figures); });
    } else {
      starts.push(figures);
      if (starts.length > 64) starts.shift();
    }
  }

  // The game's clock (performance.now(), which the audio thread has not) as
  // a difference from Date.now(), which it has.
  function clockMs() { return Date.now() - performance.now(); }

  function post(changes) {
    if (!changes.length) return;
    port.postMessage({ clockMs: clockMs(), changes: changes });
    posted += changes.length / 3;
  }

  // A change of the speaker, in the game's samples: from `sample` on it
  // sounds the counter's tone or is silent.
  Module.zomoTone = function (sample, sounding, counter) {
    if (Module.zomoToneLog) Module.zomoToneLog.push(sample, sounding, counter);
    if (broken) return;
    if (port) {
      post([sample, sounding, counter]);
      // A tune without a key (the game's own): woken where the browser
      // lets a page that has had a key sound.
      if (audio.state === 'suspended' && activated(true)) wake();
      return;
    }
    pending.push(sample, sounding, counter);
    // Only the last two seconds wait: older changes would only make a late
    // tune.
    var oldest = performance.now() * Rate / 1000 - KeptSamples, drop = 0;
    while (drop < pending.length && pending[drop] < oldest) drop += 3;
    if (drop) pending.splice(0, drop);
  };

  // The audio context, for the page's tests; null before the first key.
  Module.zomoAudioContext = function () { return audio; };
  // The worklet's figures now (its clock, tunes started, its lead).
  var asked = [];
  Module.zomoBeeperFigures = function () {
    if (!port) return Promise.resolve(null);
    return new Promise(function (resolve) {
      asked.push(resolve);
      port.postMessage({ report: true });
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    fetchWasm().catch(function () {});  // answered when the audio is made
    ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'].forEach(function (type) {
      window.addEventListener(type, onInput, { capture: true, passive: true });
    });
  });
})();
