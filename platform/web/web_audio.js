// The page's side of the beeper (web_audio.cpp): the tone changes the game
// stamps go to an AudioWorklet node (beeper_worklet.js) on the browser's
// audio thread, which renders them with the PC-98 model's own synthesizer
// (beeper.wasm).  Browsers let a page sound only after the player has
// pressed something, so the audio context is made on the first key, click
// or touch; until then the beeper is silent and the game plays on with the
// same timing.  Put in front of the program's own script (--pre-js).
(function () {
  'use strict';
  var Rate = 48000;
  var audio = null;   // the AudioContext, from the first key on
  var port = null;    // the worklet node's, once it runs
  var pending = [];   // changes made while the worklet was loading
  var posted = 0;     // changes posted to the worklet
  var wasm = null;    // beeper.wasm's bytes, fetched with the page

  // What the worklet reported at the start of each tune, with the page's
  // time of the report (for the latency benchmark), the last ones kept.
  var starts = [];
  Module.zomoBeeperStarts = starts;

  function fetchWasm() {
    if (!wasm) {
      wasm = fetch('beeper.wasm').then(function (r) {
        if (!r.ok) throw new Error('beeper.wasm: ' + r.status);
        return r.arrayBuffer();
      });
    }
    return wasm;
  }

  function start() {
    if (audio) {
      // Asleep after a long silence, or suspended by the browser (another
      // tab took the sound): back on the next key, before the game has even
      // read it.
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) return;
    try {
      audio = new Context({ sampleRate: Rate, latencyHint: 'interactive' });
    } catch (e) {
      return;  // no sound on this machine: the game goes on silently
    }
    if (audio.state === 'suspended') audio.resume();
    Promise.all([audio.audioWorklet.addModule('beeper_worklet.js'), fetchWasm()]).then(function (loaded) {
      var node = new AudioWorkletNode(audio, 'zomo-beeper', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
        // The device buffer the browser renders at one go.
        processorOptions: {
          wasm: loaded[1], burstFrames: Math.round((audio.baseLatency || 0) * Rate),
          // How long a silence lets the audio sleep (the worklet's minute, or
          // a test's).
          quietSeconds: Module.zomoBeeperQuietSeconds
        }
      });
      node.port.onmessage = function (event) {
        var figures = event.data;
        figures.pageMs = performance.now();
        if (figures.kind === 'quiet') {
          // A long silence: the audio sleeps, unless a change is on its way.
          if (figures.received === posted && audio.state === 'running') {
            var at = posted;
            audio.suspend().then(function () { if (posted !== at) audio.resume(); });
          }
          return;
        }
        if (figures.kind === 'report') {
          var answer = asked;
          asked = [];
          answer.forEach(function (resolve) { resolve(figures); });
          return;
        }
        starts.push(figures);
        if (starts.length > 64) starts.shift();
      };
      node.connect(audio.destination);
      port = node.port;
      if (pending.length) port.postMessage({ clockMs: clockMs(), changes: pending });
      posted += pending.length / 3;
      pending = [];
    }).catch(function (e) {
      console.warn('zomo: no beeper: ' + e);  // the game goes on silently
    });
  }

  // The game's clock (performance.now(), which the audio thread has not) as
  // a difference from Date.now(), which it has.
  function clockMs() { return Date.now() - performance.now(); }

  // A change of the speaker, in the game's samples: from `sample` on it
  // sounds the counter's tone or is silent.
  Module.zomoTone = function (sample, sounding, counter) {
    if (Module.zomoToneLog) Module.zomoToneLog.push(sample, sounding, counter);
    if (!audio) return;
    if (port) {
      port.postMessage({ clockMs: clockMs(), changes: [sample, sounding, counter] });
      ++posted;
      if (audio.state === 'suspended') audio.resume();
    } else {
      pending.push(sample, sounding, counter);
    }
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
    fetchWasm().catch(function () {});
    ['keydown', 'pointerdown', 'touchstart'].forEach(function (type) {
      window.addEventListener(type, start, { capture: true, passive: true });
    });
  });
})();
