// The beeper's samples, rendered on the browser's audio thread by the PC-98
// model's own timeline and square wave (beeper_worklet.cpp, compiled into
// beeper.wasm, which the page hands over when it makes the node).
//
// The page posts each tone change the game makes: {now, changes}, with the
// game's clock at posting and the changes as flat triples (sample, sounding,
// counter), all in the game's 48 kHz samples.  Each render quantum asks the
// renderer for its samples at the game's present sample, which the node
// reckons from its own frame count: the game's clock at a message is never
// later than its true time when the message arrives, so the largest
// difference seen over the last second or two is the closest estimate, and
// it follows the two clocks if they drift apart.  The browser renders a
// device buffer's quanta at one go (burstFrames, from the page), so the
// frame count runs up to a buffer ahead of the clock within it: the clock
// is taken that much earlier, lest a change due in the buffer's last quanta
// find its sample already rendered.
'use strict';

// The span of frames over which the clock's estimate is taken.
var EstimateFrames = 48000;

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
    this.offset = null;  // the game's sample minus this node's frame
    this.spanStart = 0;
    this.spanBest = -Infinity;
    this.previousBest = -Infinity;
    this.tunes = 0;
    this.port.onmessage = (event) => { this.take(event.data); };
    // Changes known before the first quantum (a recording rendered offline).
    if (given.changes) this.take(given.changes);
  }

  // A message from the page: changes, or a request for the figures.
  take(message) {
    if (message.report) {
      this.port.postMessage(this.figures('report'));
      return;
    }
    this.clock(message.now);
    var c = message.changes;
    for (var i = 0; i + 2 < c.length; i += 3) this.beeper.zomo_beeper_change(c[i], c[i + 1], c[i + 2]);
  }

  clock(now) {
    var since = currentFrame - this.spanStart;
    if (since >= EstimateFrames) {
      this.previousBest = since >= 2 * EstimateFrames ? -Infinity : this.spanBest;
      this.spanStart = currentFrame;
      this.spanBest = -Infinity;
    }
    this.spanBest = Math.max(this.spanBest, now - currentFrame);
    this.offset = Math.max(this.spanBest, this.previousBest);
  }

  figures(kind) {
    var b = this.beeper;
    return {
      kind: kind, frame: currentFrame, now: this.offset === null ? null : currentFrame + this.offset - this.burst,
      tunes: b.zomo_beeper_tunes(), start: b.zomo_beeper_start(), startLag: b.zomo_beeper_start_lag(), lead: b.zomo_beeper_lead(),
      lateChanges: b.zomo_beeper_late_changes()
    };
  }

  process(inputs, outputs) {
    var channel = outputs[0][0];
    if (this.offset === null) return true;  // nothing has been played yet: silence
    var count = channel.length;
    var at = this.beeper.zomo_beeper_render(currentFrame + this.offset - this.burst, count);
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
