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
// go (burstFrames, from the page): the clock is taken a buffer earlier, so
// that the buffer's last quantum, too, stays the playhead's lead behind the
// clock.  A recording rendered offline runs on its own frame count instead,
// from its first change on.
//
// After a minute of silence the node says so ({kind: 'quiet'}, with the
// number of changes it has received), and the page suspends the audio until
// the next change or key: a running audio context costs the browser 5 to
// 10 % of a core even when nothing sounds.  Not sooner, since a sound
// server may take half a second to resume, and that first tune would come
// late.
'use strict';

var QuietSeconds = 60;

class ZomoBeeper extends AudioWorkletProcessor {
  constructor(options) {
    super();
    var given = options.processorOptions;
    var instance = new WebAssembly.Instance(new WebAssembly.Module(given.wasm), {});
    this.beeper = instance.exports;
    this.beeper._initialize();
    this.memory = this.beeper.memory;
    this.view = null;
    this.burst = given.burstFrames || 0;
    this.clockMs = null;      // Date.now() minus the game's clock, once a change came
    this.frameClock = null;   // a recording's first sample minus the frame count
    this.tunes = 0;
    this.received = 0;
    this.quietSaid = false;
    this.quietFrames = (given.quietSeconds || QuietSeconds) * sampleRate;
    this.port.onmessage = (event) => { this.take(event.data); };
    if (given.recording) {
      this.frameClock = given.recording[0] - currentFrame;
      this.take({ changes: given.recording });
    }
  }

  // A message from the page: changes, or a request for the figures.
  take(message) {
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
      kind: kind, frame: currentFrame, now: this.now(), burst: this.burst,
      tunes: b.zomo_beeper_tunes(), start: b.zomo_beeper_start(), startLag: b.zomo_beeper_start_lag(),
      lead: b.zomo_beeper_lead(), lateChanges: b.zomo_beeper_late_changes()
    };
  }

  process(inputs, outputs) {
    var channel = outputs[0][0];
    var now = this.now();
    if (now === null) return true;  // nothing has been played yet: silence
    var count = channel.length;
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
    var quiet = this.beeper.zomo_beeper_quiet() >= this.quietFrames;
    if (quiet && !this.quietSaid) this.port.postMessage({ kind: 'quiet', received: this.received });
    this.quietSaid = quiet;
    return true;
  }
}

registerProcessor('zomo-beeper', ZomoBeeper);
