// SPDX-License-Identifier: MIT
// The beeper's samples, rendered on the browser's audio thread by the PC-98
// model's own timeline and square wave (beeper_worklet.cpp, compiled into
// beeper.wasm, which the page hands over when it makes the node).
//
// The page posts each tone change the game makes: {clockMs, changes}, the
// changes as flat triples (sample, sounding, counter) in the game's 48 kHz
// samples.  Each render quantum asks the renderer for its samples at the
// game's present sample, as the SDL callback does.  The game's clock is the
// page's performance.now(), which this thread does not have; it has
// Date.now(), and clockMs is the difference of the two as the page read them
// when it posted (renewed with every message, so a wall clock set anew is
// followed at the next tune; a millisecond of its granularity is well inside
// the playhead's lead).  The browser renders a device buffer's quanta at one
// go: the clock is taken a buffer earlier, so that the buffer's last
// quantum, too, stays the playhead's lead behind the clock.  The buffer is
// the one the context reports (burstFrames, from its baseLatency), or the
// runs of quanta seen rendered within a millisecond of each other while a
// tune sounds, where they are longer (a PulseAudio server asks for 10 ms at
// a time whatever the context says): the longest run of an eighth of them
// or more, so that the audio thread catching up after a stall does not
// count.  A recording rendered offline runs on
// its own frame count instead, from its first change on.
//
// While nothing sounds and nothing waits, a quantum is left as the silence
// the browser hands it, without a look at the clock.  After each
// quietSeconds of that the node says so ({kind: 'quiet'}, with the number of
// changes it has received), and the page suspends the audio until the next
// change or key.  A beeper.wasm that cannot be run is said ({kind:
// 'broken'}) and the node stays silent.
'use strict';

// Runs of quanta rendered at one go are counted up to this many.
var LongestRun = 16;

class ZomoBeeper extends AudioWorkletProcessor {
  constructor(options) {
    super();
    var given = options.processorOptions;
    this.beeper = null;
    this.port.onmessage = (event) => { this.take(event.data); };
    try {
      var instance = new WebAssembly.Instance(new WebAssembly.Module(given.wasm), {});
      this.beeper = instance.exports;
      this.beeper._initialize();
    } catch (e) {
      this.beeper = null;
      this.port.postMessage({ kind: 'broken', reason: 'beeper.wasm: ' + e });
      return;
    }
    this.memory = this.beeper.memory;
    this.view = null;
    this.burst = given.burstFrames || 0;
    this.given = this.burst;
    this.run = 0;             // quanta rendered within a millisecond of each other
    this.runs = new Uint32Array(LongestRun + 1);  // runs seen, by length
    this.runsSeen = 0;
    this.lastMs = 0;
    this.clockMs = null;      // Date.now() minus the game's clock, once a change came
    this.frameClock = null;   // a recording's first sample minus the frame count
    this.tunes = 0;
    this.received = 0;
    this.quietFrames = 0;     // frames left silent since the beeper last sounded
    this.quietLimit = (given.quietSeconds || 2) * sampleRate;
    if (given.recording) {
      this.frameClock = given.recording[0] - currentFrame;
      this.take({ changes: given.recording });
    }
  }

  // A message from the page: changes, or a request for the figures.
  take(message) {
    if (!this.beeper) return;
    if (message.report) {
      this.port.postMessage(this.figures('report'));
      return;
    }
    if (message.clockMs !== undefined) this.clockMs = message.clockMs;
    var c = message.changes;
    for (var i = 0; i + 2 < c.length; i += 3) {
      this.beeper.zomo_beeper_change(c[i], c[i + 1], c[i + 2]);
      ++this.received;
    }
  }

  // The game's present sample, or null before anything was played.
  now() {
    if (this.frameClock !== null) return currentFrame + this.frameClock;
    if (this.clockMs === null) return null;
    return Math.floor((Date.now() - this.clockMs) * 48) - this.burst;
  }

  figures(kind) {
    var b = this.beeper;
    return {
      kind: kind, frame: currentFrame, now: this.now(), burst: this.burst, received: this.received,
      tunes: b.zomo_beeper_tunes(), start: b.zomo_beeper_start(), startLag: b.zomo_beeper_start_lag(),
      lead: b.zomo_beeper_lead(), lateChanges: b.zomo_beeper_late_changes()
    };
  }

  // Runs of quanta rendered at one go (their Date.now() within a
  // millisecond), and from them the buffer.
  measureBurst(count) {
    if (this.frameClock !== null) return;
    var ms = Date.now();
    if (ms - this.lastMs <= 1) {
      ++this.run;
    } else {
      if (this.run > 0) {
        ++this.runs[Math.min(this.run, LongestRun)];
        ++this.runsSeen;
        var k = LongestRun;
        while (k > 1 && this.runs[k] * 8 < this.runsSeen) --k;
        this.burst = Math.max(this.given, k * count);
      }
      this.run = 1;
    }
    this.lastMs = ms;
  }

  process(inputs, outputs) {
    if (!this.beeper) return true;
    var channel = outputs[0][0];
    var count = channel.length;
    if (this.beeper.zomo_beeper_idle() && this.frameClock === null) {
      // Silence, already in the channel; said again after each further
      // stretch of quiet, so that audio woken by a key that made no tune
      // sleeps again.
      if ((this.quietFrames += count) >= this.quietLimit) {
        this.quietFrames = 0;
        this.port.postMessage({ kind: 'quiet', received: this.received });
      }
      return true;
    }
    this.quietFrames = 0;
    this.measureBurst(count);
    var now = this.now();
    if (now === null) return true;  // nothing has been played yet: silence
    var at = this.beeper.zomo_beeper_render(now, count);
    if (this.view === null || this.view.byteOffset !== at || this.view.length !== count) {
      this.view = new Float32Array(this.memory.buffer, at, count);
    }
    channel.set(this.view);
    var tunes = this.beeper.zomo_beeper_tunes();
    if (tunes !== this.tunes) {
      // A tune started: the page keeps the figures (its latency benchmark).
      this.tunes = tunes;
      this.port.postMessage(this.figures('start'));
    }
    return true;
  }
}

registerProcessor('zomo-beeper', ZomoBeeper);
